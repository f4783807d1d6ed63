/*
 * Checks how QIF text becomes rows of dates, pay cells, payees, memos and amounts. Most tests wrap
 * a few lines in a small bank section, read it and compare the cells, including their padding.
 * Others read whole files, where the section to read, the character set and the order of the rows
 * matter too. Throughout, a value that can't be converted stops the reading with a message that
 * quotes it, and the rows finished before it are kept.
 */
#include "transfer/QifReader.h"
#include "ImportTestSupport.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A case names only the cells it expects to be filled. The others are not ignored: they must be
// empty.
struct Cells {
    const char* date = "";
    const char* pay = "";
    const char* payee = "";
    const char* memo = "";
    const char* deposit = "";
    const char* withdraw = "";
};

// ASSERT_LT leaves only this function, so a missing row is reported here without its cells being
// read, and the calling test goes on. The cleared cell must be empty in every row checked this
// way.
void expectRow(const StagingTable& t, qsizetype row, const Cells& c, const char* label) {
    ASSERT_LT(row, t.rowCount()) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Date), s(c.date)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::PayCell), s(c.pay)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Payee), s(c.payee)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Memo), s(c.memo)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Deposit), s(c.deposit)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Withdraw), s(c.withdraw)) << label;
    EXPECT_EQ(t.cell(row, StagingTable::Cleared), QString()) << label;
}

} // namespace

// One record per case: the lines given, then "^".
TEST(QifReader, LinesGiveCells) {
    struct Case {
        const char* lines;
        Cells cells;
    };
    // A record without a D line has an empty date, while an empty D line gives 3/15/2024. Money
    // going out gets "Import" unless the N line holds a usable number such as 1042; "Deposit" and
    // "Int" leave the cell empty. Amounts are rounded to two places and padded to seven
    // characters, but -0.004999 stays a withdrawal although it shows 0.00. The lines L, C, A, S
    // and E change no cell.
    const Case cases[] = {
        {"D1/31'24", {.date = "1/31/2024"}},
        {"D01-31-2024", {.date = "1/31/2024"}},
        {"D 1/31/24", {.date = "1/31/2024"}},
        {"D01312024", {.date = "1/31/2024"}},
        {"D", {.date = "3/15/2024"}},
        {"T-1,234.56", {.pay = "Import", .withdraw = "1234.56"}},
        {"T1,234.56-", {.pay = "Import", .withdraw = "1234.56"}},
        {"T$ -1,234.56", {.pay = "Import", .withdraw = "1234.56"}},
        {"T-.5", {.pay = "Import", .withdraw = "   0.50"}},
        {"T.5", {.deposit = "   0.50"}},
        {"T", {.deposit = "0.00"}},
        {"T12.345", {.deposit = "  12.35"}},
        {"T-0.004999", {.pay = "Import", .withdraw = "   0.00"}},
        {"T-5\nNDEBIT CARD", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nNFee", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nN-", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nNEFT", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nN0", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nNDEP", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nN", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nN99999999999", {.pay = "Import", .withdraw = "   5.00"}},
        {"T-5\nNDeposit", {.pay = "", .withdraw = "   5.00"}},
        {"T-5\nNInt", {.pay = "", .withdraw = "   5.00"}},
        {"T-5\nN1042", {.pay = "1042", .withdraw = "   5.00"}},
        // The later line wins, except that a deposit never keeps a pay cell.
        {"N1042\nT-5", {.pay = "1042", .withdraw = "   5.00"}},
        {"NDeposit\nT-5", {.pay = "Import", .withdraw = "   5.00"}},
        {"N1042\nT5", {.deposit = "   5.00"}},
        {"N", {}},
        {"PCaf\xc3\xa9  Ol\xc3\xa9\nMLunch at 12",
         {.payee = "Caf\xc3\xa9  Ol\xc3\xa9", .memo = "Lunch at 12"}},
        {"LGroceries\nC*\nAMain Street\nSSplit\nEsplit memo", {}},
    };
    for (const Case& c : cases) {
        // The type line opens a bank section and "^" closes the record, so each case must give
        // exactly one row.
        const QString text = QStringLiteral("!Type:Bank\n") + s(c.lines) + QStringLiteral("\n^\n");
        const ImportReadResult r = QifReader::read(text, options());
        EXPECT_TRUE(r.ok()) << c.lines << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), 1) << c.lines;
        expectRow(r.table, 0, c.cells, c.lines);
    }
}

// Amounts of a sign, digits, commas and a point are read without copying the
// line; the same amount after a "$" always takes the general cleaning, and both
// must give the same cells or the same message, in either decimal setting.
TEST(QifReader, UsualAmountsReadAsTheGeneralCleaningReadsThem) {
    struct Case {
        const char* amount;
        Cells cells;
        const char* message = "";
    };
    // Commas are dropped wherever they stand, so "1,00" is a hundred and "-,.5" a half. Halves
    // round away from zero, with a carry through all digits: 999999999999.995 becomes
    // 1000000000000.00. The sign is taken off before the number is read, which is why "-" alone is
    // reported as an empty text.
    const Case cases[] = {
        {"-1,234.56", {.pay = "Import", .withdraw = "1234.56"}},
        {"1,234.56", {.deposit = "1234.56"}},
        {"-,.5", {.pay = "Import", .withdraw = "   0.50"}},
        {"5.", {.deposit = "   5.00"}},
        {"-12.344", {.pay = "Import", .withdraw = "  12.34"}},
        {"-0.005", {.pay = "Import", .withdraw = "   0.01"}},
        {"-0", {.pay = "Import", .withdraw = "   0.00"}},
        {"1,00", {.deposit = " 100.00"}},
        {"999999999999.995", {.deposit = "1000000000000.00"}},
        {"-9999999999999.995", {.pay = "Import", .withdraw = "10000000000000.00"}},
        {",", {.deposit = "0.00"}},
        {"99999999999999999", {}, "'99999999999999999' is not a valid floating point value"},
        {"1.2.3", {}, "'1.2.3' is not a valid floating point value"},
        {"-", {}, "'' is not a valid floating point value"},
    };
    const auto read = [](const QString& tLine, const Regional& r) {
        return QifReader::read(QStringLiteral("!Type:Bank\n") + tLine + QStringLiteral("\n^\n"),
                               options(r));
    };
    for (const Case& c : cases) {
        // The listed cells hold for a decimal point only, so they are compared in this one
        // setting.
        const ImportReadResult plain = read(u'T' + s(c.amount), regional("m/d/yyyy"));
        EXPECT_EQ(plain.error, s(c.message)) << c.amount;
        if (!*c.message) {
            ASSERT_EQ(plain.table.rowCount(), 1) << c.amount;
            expectRow(plain.table, 0, c.cells, c.amount);
        }
        // Here the two ways of reading are only compared with each other. That works for the
        // decimal comma too, without a second list of expected cells.
        for (const Regional& r : {regional("m/d/yyyy"), regional("dd/mm/yyyy", u'.', u',')}) {
            const ImportReadResult a = read(u'T' + s(c.amount), r);
            const ImportReadResult b = read(QStringLiteral("T$") + s(c.amount), r);
            EXPECT_EQ(a.error, b.error) << c.amount;
            EXPECT_EQ(a.table.rows(), b.table.rows()) << c.amount;
        }
    }
}

// The file writes its amount with a point, whatever the user's settings are; the cell gets the
// decimal comma, so -1234.5 becomes "1234,50". The date is read day first and written with the
// user's separator.
TEST(QifReader, WritesDatesAndAmountsInTheUsersFormat) {
    const ImportReadResult r =
        QifReader::read(QStringLiteral("!Type:Bank\nD31.01.2024\nT-1234.5\n^\nD02022024\nT7\n^\n"),
                        options(regional("dd/mm/yyyy", u'.', u',')));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.table.rowCount(), 2);
    expectRow(r.table, 0, {.date = "31.01.2024", .pay = "Import", .withdraw = "1234,50"}, "de");
    // Eight digits are always month, day, year.
    expectRow(r.table, 1, {.date = "02.02.2024", .deposit = "   7,00"}, "de digits");
}

TEST(QifReader, ConversionFailureNamesTheTextAndKeepsEarlierRows) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The message quotes the text as it stands after the reader's first clean-up, not as the file
    // has it: 99999999 is already split into 99/99/9999, and the space in "Jan 5" has become a 0.
    const Case cases[] = {
        {"D13/45/2024", "'13/45/2024' is not a valid date"},
        {"D99999999", "'99/99/9999' is not a valid date"},
        {"DJan 5", "'Jan05' is not a valid date"},
        {"Tabc", "'abc' is not a valid floating point value"},
        {"T-", "'' is not a valid floating point value"},
        {"T1e5", "'1e5' is not a valid floating point value"},
        {"T99999999999999999999", "'99999999999999999999' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        // The faulty record stands between two good ones. Only "Kept" may remain: the broken
        // record gives no row, and the one after it isn't read any more.
        const QString text = QStringLiteral("!Type:Bank\nD1/2/2024\nT-1\nPKept\n^\nPBroken\n") +
                             s(c.line) + QStringLiteral("\n^\nD1/3/2024\nPAfter\n^\n");
        const ImportReadResult r = QifReader::read(text, options());
        EXPECT_EQ(r.error, s(c.message)) << c.line;
        ASSERT_EQ(r.table.rowCount(), 1) << c.line;
        EXPECT_EQ(r.table.cell(0, StagingTable::Payee), QStringLiteral("Kept")) << c.line;
    }
}

TEST(QifReader, FilesReadFromTheirTransactionSection) {
    struct Case {
        const char* file;
        std::vector<const char*> payees; // in date order
    };
    const Case cases[] = {
        {"qif-without-type-line.qif", {"No header", "Second"}},
        {"qif-text-before-type-line.qif", {"After second header", "Padded payee"}},
        // Account headers and auto-switch account lists are not transactions;
        // the record left open at the end is dropped.
        {"qif-account-blocks-and-options.qif", {"First", "Second", "Third"}},
        {"qif-windows-1252.qif", {"Caf\xc3\xa9 Ol\xc3\xa9"}},
        {"qif-utf8-bom.qif", {"Caf\xc3\xa9 Ol\xc3\xa9"}},
    };
    for (const Case& c : cases) {
        // Unlike QifReader::read, this starts from the bytes of a file, so it also covers the
        // character set and the byte order mark. Its rows are addressed by the Post columns.
        const ImportReadResult r = readImportFile(fixture(c.file), options());
        EXPECT_TRUE(r.ok()) << c.file << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), qsizetype(c.payees.size())) << c.file;
        for (qsizetype i = 0; i < r.table.rowCount(); ++i)
            EXPECT_EQ(r.table.cell(i, StagingTable::PostPayee), s(c.payees[i])) << c.file;
    }
    // The letter é has the same byte in Latin-1 and Windows-1252, so it can't tell the two apart.
    // The euro sign can: it exists only in Windows-1252.
    const ImportReadResult accented = readImportFile(fixture("qif-windows-1252.qif"), options());
    ASSERT_EQ(accented.table.rowCount(), 1);
    EXPECT_EQ(accented.table.cell(0, StagingTable::PostMemo), s("\xe2\x82\xac fee"));
}

// A stopped file must still give a table in the layout for posting, with all its columns, so that
// the rows kept can be used like those of a complete file.
TEST(QifReader, StoppedFileKeepsTheRowsBeforeTheFailure) {
    const ImportReadResult r = readImportFile(fixture("qif-stops-at-bad-amount.qif"), options());
    EXPECT_EQ(r.error, QStringLiteral("'12..5' is not a valid floating point value"));
    ASSERT_EQ(r.table.rowCount(), 2);
    EXPECT_EQ(r.table.cell(0, StagingTable::PostPayee), QStringLiteral("Kept one"));
    EXPECT_EQ(r.table.cell(1, StagingTable::PostPayee), QStringLiteral("Kept two"));
    EXPECT_EQ(r.table.cell(1, StagingTable::PostPayCell), QString());
    EXPECT_EQ(r.table.columnCount(), StagingTable::PostColumnCount);
}
