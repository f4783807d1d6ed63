#include "transfer/OfxReader.h"
#include "ImportTestSupport.h"
#include "transfer/TextDecoding.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

ImportReadResult readStatement(const char* transactionLines, const Regional& r) {
    const QString text = QStringLiteral("OFXHEADER:100\n<STMTTRN>\n") + s(transactionLines) +
                         QStringLiteral("\n</STMTTRN>\n");
    return OfxReader::read(text, options(r));
}

} // namespace

TEST(OfxReader, PostingDateFollowsTheUsersDateFormat) {
    struct Case {
        const char* format;
        char16_t separator;
        const char* line;
        const char* cell;  // empty when the reading stops
        const char* error; // empty when it reads
    };
    const Case cases[] = {
        {"mm/dd/yyyy", u'/', "<DTPOSTED>20240131120000.000[-5:EST]", "01/31/2024", ""},
        {"dd/mm/yyyy", u'/', "<DTPOSTED>20240131120000.000[-5:EST]", "31/01/2024", ""},
        {"dd/mm/yyyy", u'.', "<DTPOSTED>20240131", "31.01.2024", ""},
        // Not exactly "mm/dd/yyyy": the day-first text is read month first, so a
        // day up to 12 swaps with the month and a later day does not read.
        {"m/d/yyyy", u'/', "<DTPOSTED>20240105", "01/05/2024", ""},
        {"m/d/yyyy", u'/', "<DTPOSTED>20240131", "", "'31/01/2024' is not a valid date"},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>", "03/15/2024", ""},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>2024", "", "'//2024' is not a valid date"},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>20241332", "", "'13/32/2024' is not a valid date"},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readStatement(c.line, regional(c.format, c.separator));
        EXPECT_EQ(r.error, s(c.error)) << c.format << ' ' << c.line;
        if (*c.error) {
            EXPECT_EQ(r.table.rowCount(), 0) << c.line;
            continue;
        }
        ASSERT_EQ(r.table.rowCount(), 1) << c.line;
        EXPECT_EQ(r.table.cell(0, StagingTable::Date), s(c.cell)) << c.format << ' ' << c.line;
    }
}

TEST(OfxReader, AmountAndCheckNumberSetThePayCell) {
    struct Case {
        const char* lines;
        const char* pay;
        const char* deposit;
        const char* withdraw;
    };
    const Case cases[] = {
        {"<TRNAMT>-25.00", "Import", "", "25.00"},
        {"<TRNAMT>25.00", "", "25.00", ""},
        {"<TRNAMT>1234.5", "", "1234.5", ""},
        {"<TRNAMT>-80.00\n<CHKNUM>1042", "1042", "", "80.00"},
        {"<CHKNUM>1042\n<TRNAMT>-80.00", "Import", "", "80.00"},
        {"<CHECKNUM>1042\n<TRNAMT>-80.00", "Import", "", "80.00"},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readStatement(c.lines, regional("mm/dd/yyyy"));
        ASSERT_TRUE(r.ok()) << c.lines << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), 1) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::PayCell), s(c.pay)) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::Deposit), s(c.deposit)) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::Withdraw), s(c.withdraw)) << c.lines;
    }
    for (const char* bad : {"<TRNAMT>-1e400", "<TRNAMT>", "<TRNAMT>12,50.1", "<TRNAMT>--"}) {
        const ImportReadResult r = readStatement(bad, regional("mm/dd/yyyy"));
        EXPECT_TRUE(r.error.endsWith(QLatin1String("is not a valid floating point value"))) << bad;
        EXPECT_EQ(r.table.rowCount(), 0) << bad;
    }
}

TEST(OfxReader, StatementFilesOfEveryShapeGiveTheSameRows) {
    struct Row {
        const char* date;
        const char* pay;
        const char* payee;
        const char* memo;
        const char* deposit;
        const char* withdraw;
    };
    struct Case {
        const char* file;
        std::vector<Row> rows; // in date order
    };
    const Case cases[] = {
        // Two statements in one file; CHECKNUM is not read; the last transaction
        // is never closed and is dropped.
        {"ofx-line-form-several-statements.ofx",
         {{"01/15/2024", "", "Employer Inc", "", "1234.5", ""},
          {"01/20/2024", "1042", "Landlord", "", "", "80.00"},
          {"01/21/2024", "Import", "Number before amount", "", "", "5.00"},
          {"01/31/2024", "Import", "Corner Store", "Groceries", "", "25.00"}}},
        {"ofx-xml-form.ofx",
         {{"01/20/2024", "1042", "Landlord", "", "", "80.00"},
          {"01/31/2024", "Import", "Corner Store", "Groceries", "", "25.00"}}},
        {"ofx-elements-on-one-line.ofx",
         {{"01/15/2024", "", "Refund", "", "10", ""},
          {"01/31/2024", "Import", "Fish < Chips", "x <y", "", "25.00"}}},
        {"ofc-statement.ofc", {{"01/31/2024", "Import", "Corner Store", "Groceries", "", "25.00"}}},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readImportFile(fixture(c.file), options(regional("mm/dd/yyyy")));
        EXPECT_TRUE(r.ok()) << c.file << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), qsizetype(c.rows.size())) << c.file;
        for (qsizetype i = 0; i < r.table.rowCount(); ++i) {
            const Row& e = c.rows[i];
            const QStringList expected{s(e.date),    s(e.pay),      s(e.payee), s(e.memo),
                                       s(e.deposit), s(e.withdraw), QString()};
            EXPECT_EQ(r.table.row(i), expected) << c.file << " row " << i;
        }
    }
}

TEST(OfxReader, LineFormIsLeftAsItIs) {
    const QString text = TextDecoding::decode(fixtureBytes("ofx-line-form-several-statements.ofx"));
    QStringList trimmed;
    for (const QString& line : TextDecoding::splitLines(text)) {
        if (!line.trimmed().isEmpty())
            trimmed << line.trimmed();
    }
    EXPECT_EQ(OfxReader::elementLines(text), trimmed);
}

TEST(OfxReader, ElementLinesSplitTagsAndDropTheirOwnClosers) {
    EXPECT_EQ(OfxReader::elementLines(
                  QStringLiteral("<STMTTRN><NAME>A&amp;B</NAME><MEMO></MEMO><TRNAMT>-1</STMTTRN>")),
              (QStringList{QStringLiteral("<STMTTRN>"), QStringLiteral("<NAME>A&amp;B"),
                           QStringLiteral("<MEMO>"), QStringLiteral("</MEMO>"),
                           QStringLiteral("<TRNAMT>-1"), QStringLiteral("</STMTTRN>")}));
}
