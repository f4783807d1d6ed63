/*
 * Feeds OFX and OFC statements to the reader, either as one small transaction built in memory or
 * as a fixture file, and compares the staged rows with the expected cells. Bad dates and amounts
 * must stop the reading with a message and leave no row. Other tests call the splitting into
 * element lines directly, because both the line form and the XML form have to come down to the
 * same kind of pieces.
 */
#include "transfer/OfxReader.h"
#include "ImportTestSupport.h"
#include "transfer/TextDecoding.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Wraps the given lines in a single transaction, so a case needs to write only the tags it is
// about. The lines keep their order, which matters to the check number cases.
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
    // An empty date tag falls back to the day in the options, 15 March 2024. A date that is cut
    // short, has month 13 or is written with dashes stops the reading instead. The time and zone
    // after the first eight digits do not shift the day.
    const Case cases[] = {
        {"mm/dd/yyyy", u'/', "<DTPOSTED>20240131120000.000[-5:EST]", "01/31/2024", ""},
        {"dd/mm/yyyy", u'/', "<DTPOSTED>20240131120000.000[-5:EST]", "31/01/2024", ""},
        {"dd/mm/yyyy", u'.', "<DTPOSTED>20240131", "31.01.2024", ""},
        // Every other format writes the same date its own way.
        {"m/d/yyyy", u'/', "<DTPOSTED>20240131", "1/31/2024", ""},
        {"m/d/yyyy", u'/', "<DTPOSTED>20240105", "1/5/2024", ""},
        {"d.m.yy", u'.', "<DTPOSTED>20240131", "31.1.24", ""},
        {"yyyy-mm-dd", u'-', "<DTPOSTED>20240131", "2024-01-31", ""},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>", "03/15/2024", ""},
        {"m/d/yyyy", u'/', "<DTPOSTED>", "3/15/2024", ""},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>2024", "", "'2024' is not a valid date"},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>20241332", "", "'20241332' is not a valid date"},
        {"mm/dd/yyyy", u'/', "<DTPOSTED>2024-1-31", "", "'2024-1-31' is not a valid date"},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readStatement(c.line, regional(c.format, c.separator));
        EXPECT_EQ(r.error, s(c.error)) << c.format << ' ' << c.line;
        // The transaction that fails must not be left behind as a half-filled row.
        if (*c.error) {
            EXPECT_EQ(r.table.rowCount(), 0) << c.line;
            continue;
        }
        // Fatal because the cell of row 0 is read next.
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
    // The sign of the amount picks the column, and the amount is stored without it. A withdrawal
    // first gets "Import" as its pay cell, which a check number after it replaces; a number ahead
    // of the amount is lost, as 1042 shows in both orders. A deposit leaves the cell empty.
    const Case cases[] = {
        {"<TRNAMT>-25.00", "Import", "", "25.00"},
        {"<TRNAMT>25.00", "", "25.00", ""},
        {"<TRNAMT>1234.5", "", "1234.5", ""},
        {"<TRNAMT>-80.00\n<CHKNUM>1042", "1042", "", "80.00"},
        {"<CHKNUM>1042\n<TRNAMT>-80.00", "Import", "", "80.00"},
        {"<CHECKNUM>1042\n<TRNAMT>-80.00", "Import", "", "80.00"},
        // The standard's tag reads as the older one; leading zeros go, and a
        // number of only zeros is no check number.
        {"<TRNAMT>-80.00\n<CHECKNUM>0000001042", "1042", "", "80.00"},
        {"<TRNAMT>-80.00\n<CHKNUM>007", "7", "", "80.00"},
        {"<TRNAMT>-80.00\n<CHECKNUM>0000", "Import", "", "80.00"},
        {"<TRNAMT>-80.00\n<CHECKNUM>A-12", "A-12", "", "80.00"},
        // A deposit is income whatever number comes with it.
        {"<TRNAMT>100.00\n<CHKNUM>555", "", "100.00", ""},
        {"<TRNAMT>100.00\n<CHECKNUM>555", "", "100.00", ""},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readStatement(c.lines, regional("mm/dd/yyyy"));
        ASSERT_TRUE(r.ok()) << c.lines << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), 1) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::PayCell), s(c.pay)) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::Deposit), s(c.deposit)) << c.lines;
        EXPECT_EQ(r.table.cell(0, StagingTable::Withdraw), s(c.withdraw)) << c.lines;
    }
    // Each of these fails in its own way: -1e400 is well formed but beyond the range of a double,
    // the second is empty, the third has a comma among the digits and the last has no digits.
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
        // Two statements in one file; of CHECKNUM and CHKNUM the later one
        // wins; the last transaction is never closed and is dropped.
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
        // Fatal because the loop indexes the expected rows with the row number of the table.
        ASSERT_EQ(r.table.rowCount(), qsizetype(c.rows.size())) << c.file;
        for (qsizetype i = 0; i < r.table.rowCount(); ++i) {
            const Row& e = c.rows[i];
            // Comparing the whole row also catches a value that lands in the wrong column. These
            // statements fill at most six cells, and the seventh must stay empty.
            const QStringList expected{s(e.date),    s(e.pay),      s(e.payee), s(e.memo),
                                       s(e.deposit), s(e.withdraw), QString()};
            EXPECT_EQ(r.table.row(i), expected) << c.file << " row " << i;
        }
    }
}

TEST(OfxReader, TransactionIdentifiersStayWithTheirRowsThroughTheDateSort) {
    // The identifier is no cell of the row, so comparing cells would not show whether the sort by
    // date moved it along.
    const ImportReadResult r = readImportFile(fixture("ofx-line-form-several-statements.ofx"),
                                              options(regional("mm/dd/yyyy")));
    ASSERT_EQ(r.table.rowCount(), 4);
    QStringList ids;
    for (qsizetype i = 0; i < r.table.rowCount(); ++i)
        ids << r.table.transactionId(i);
    // In date order: the salary, the check, the row without FITID, the groceries.
    EXPECT_EQ(ids, (QStringList{s("A2"), s("B1"), QString(), s("A1")}));
}

TEST(OfxReader, LineFormIsLeftAsItIs) {
    // The expected list is built without the OFX reader: split the text, trim each line and drop
    // the blank ones. A file that already has one element per line must come out just so.
    const QString text = TextDecoding::decode(fixtureBytes("ofx-line-form-several-statements.ofx"));
    QStringList trimmed;
    for (const QString& line : TextDecoding::splitLines(text)) {
        if (!line.trimmed().isEmpty())
            trimmed << line.trimmed();
    }
    EXPECT_EQ(OfxReader::elementLines(text), trimmed);
}

TEST(OfxReader, ElementLinesSplitTagsAndDropTheirOwnClosers) {
    // The closer of NAME goes because a value stands before it, while the closer of the empty MEMO
    // is kept as a piece of its own. TRNAMT has no closer and ends at the next tag. The reference
    // &amp; is still undecoded at this stage.
    EXPECT_EQ(OfxReader::elementLines(
                  QStringLiteral("<STMTTRN><NAME>A&amp;B</NAME><MEMO></MEMO><TRNAMT>-1</STMTTRN>")),
              (QStringList{QStringLiteral("<STMTTRN>"), QStringLiteral("<NAME>A&amp;B"),
                           QStringLiteral("<MEMO>"), QStringLiteral("</MEMO>"),
                           QStringLiteral("<TRNAMT>-1"), QStringLiteral("</STMTTRN>")}));
}

TEST(OfxReader, CharacterReferencesAreDecodedInEveryForm) {
    struct Case {
        const char* name; // as the file writes it
        const char* payee;
    };
    // Code 128512 does not fit in one 16-bit QChar and needs a surrogate pair. At the other end,
    // 0, the lone surrogate D800 and 99999999, which is beyond the last Unicode code point 10FFFF,
    // name no usable character and stay as text.
    const Case cases[] = {
        {"AT&amp;T", "AT&T"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos;", "<b> \"q\" 'a'"},
        {"Caf&#233; &#xE9;&#XC9;", "Caf\xc3\xa9 \xc3\xa9\xc3\x89"},
        {"&#128512;", "\xf0\x9f\x98\x80"},
        // Decoded once; what is no reference stays as written.
        {"&amp;amp;", "&amp;"},
        {"A & B; C &amp D", "A & B; C &amp D"},
        {"&nbsp; &#; &#x; &#0; &#xD800; &#99999999;", "&nbsp; &#; &#x; &#0; &#xD800; &#99999999;"},
    };
    for (const Case& c : cases) {
        const QString name = s(c.name);
        // The same content in line form and in XML form. arg() replaces every %1, so NAME and MEMO
        // get the same text and both are checked.
        const QString forms[] = {
            QStringLiteral("OFXHEADER:100\n<STMTTRN>\n<TRNAMT>-1\n<NAME>%1\n<MEMO>%1\n"
                           "<CHKNUM>1&#48;\n</STMTTRN>\n")
                .arg(name),
            QStringLiteral("<?xml version=\"1.0\"?>\n<STMTTRN><TRNAMT>-1</TRNAMT><NAME>%1</NAME>"
                           "<MEMO>%1</MEMO><CHKNUM>1&#48;</CHKNUM></STMTTRN>\n")
                .arg(name),
        };
        for (const QString& text : forms) {
            const ImportReadResult r = OfxReader::read(text, options(regional("m/d/yyyy")));
            ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
            ASSERT_EQ(r.table.rowCount(), 1) << text.toStdString();
            EXPECT_EQ(r.table.cell(0, StagingTable::Payee), s(c.payee)) << text.toStdString();
            EXPECT_EQ(r.table.cell(0, StagingTable::Memo), s(c.payee)) << text.toStdString();
            // The number is written as 1&#48; and 48 is the code of the digit 0, so the check
            // number is decoded like the texts and reads 10.
            EXPECT_EQ(r.table.cell(0, StagingTable::PayCell), QStringLiteral("10"));
        }
    }
}

TEST(OfxReader, UnclosedProcessingTagsKeepReadingLinear) {
    // Each "<?" or "<!" without ">" once made the line be searched to its end
    // again; at this size that took minutes.
    for (const char* opener : {"<?", "<!"}) {
        // 1 << 19 is 524288 openers, or about a million characters; a search to the end from each
        // of them would grow with the square of that count.
        const QString line = QString::fromLatin1(opener).repeated(1 << 19);
        const QStringList pieces = OfxReader::elementLines(QStringLiteral("<NAME>x") + line);
        // With no closing bracket anywhere, none of the openers starts a tag, and the whole line
        // stays one piece.
        EXPECT_EQ(pieces, QStringList{QStringLiteral("<NAME>x") + line});
    }
    // A later close ends every opener before it.
    EXPECT_EQ(OfxReader::elementLines(QStringLiteral("<MEMO>a<?b<?c>d<X>")),
              (QStringList{QStringLiteral("<MEMO>a"), QStringLiteral("<?b"),
                           QStringLiteral("<?c>d"), QStringLiteral("<X>")}));
}
