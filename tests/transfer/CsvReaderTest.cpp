#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include "data/Schema.h"
#include "engine/EngineError.h"
#include "transfer/CsvColumnMap.h"
#include "transfer/CsvMapStore.h"
#include "transfer/CsvReader.h"
#include "transfer/CsvText.h"
#include "transfer/CsvValues.h"
#include "transfer/ImportReader.h"
#include "transfer/ReaderText.h"

#include <gtest/gtest.h>

using namespace importtest;
using Role = CsvColumnMap::Role;

namespace {

struct Totals {
    Money deposits;
    Money withdrawals;
};

Totals totalsOf(const StagingTable& table, const Regional& r) {
    Totals t;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        if (const auto d = ReaderText::readAmount(table.cell(row, StagingTable::PostDeposit), r))
            t.deposits += *d;
        if (const auto w = ReaderText::readAmount(table.cell(row, StagingTable::PostWithdraw), r))
            t.withdrawals += *w;
    }
    return t;
}

ImportReadResult readWith(const char* name, const ImportOptions& o) {
    return readImportFile(fixture(name), o);
}

} // namespace

TEST(CsvValues, AmountsAsBanksWriteThem) {
    struct Case {
        const char* text;
        char16_t decimal;
        const char* expected; // nullptr: does not read
    } cases[] = {
        {"1,234.56", u'.', "1234.56"},      {"1.234,56", u',', "1234.56"},
        {"-1.234.567,8", u',', "-1234567.8"}, {"1'234.50", u'.', "1234.50"},
        {"1 234,56", u',', "1234.56"},      {"$1,100.00", u'.', "1100"},
        {"-$54.33", u'.', "-54.33"},        {"$-54.33", u'.', "-54.33"},
        {"(54.33)", u'.', "-54.33"},        {"54.33-", u'.', "-54.33"},
        {"EUR 12,50", u',', "12.5"},        {"12,50 €", u',', "12.5"},
        {"+7.00", u'.', "7"},               {"12.00 DR", u'.', "-12"},
        {"12.00 CR", u'.', "12"},           {"USD -3", u'.', "-3"},
        {"12.50", u',', nullptr},           {"1,23.4", u'.', nullptr},
        {"abc", u'.', nullptr},             {"", u'.', nullptr},
        {"1.2.3", u'.', nullptr},           {"--5", u'.', nullptr},
    };
    for (const Case& c : cases) {
        const auto read = CsvValues::readAmount(QString::fromUtf8(c.text), QChar(c.decimal));
        if (c.expected)
            EXPECT_EQ(read, money(c.expected)) << c.text;
        else
            EXPECT_FALSE(read.has_value()) << c.text;
    }
}

TEST(CsvValues, DecimalSeparatorIsTheOneTheAmountsAgreeOn) {
    using V = QList<QStringView>;
    EXPECT_EQ(CsvValues::detectDecimal(V{u"-1.234,56", u"87,90"}, u'.'), u',');
    EXPECT_EQ(CsvValues::detectDecimal(V{u"1,234.56", u"5.75"}, u','), u'.');
    EXPECT_EQ(CsvValues::detectDecimal(V{u"1.234.567"}, u'.'), u',');
    // "1,234" alone says nothing: the user's own separator decides.
    EXPECT_EQ(CsvValues::detectDecimal(V{u"1,234"}, u','), u',');
    EXPECT_EQ(CsvValues::detectDecimal(V{u"1,234"}, u'.'), u'.');
}

TEST(CsvValues, DatesInEveryOrderAndWithMonthNames) {
    const QDate jan23(2015, 1, 23);
    struct Case {
        const char* text;
        DateOrder order;
        QDate expected;
    } cases[] = {
        {"23/01/2015", DateOrder::Dmy, jan23},  {"23.01.15", DateOrder::Dmy, jan23},
        {"01-23-2015", DateOrder::Mdy, jan23},  {"1/23/15", DateOrder::Mdy, jan23},
        {"2015-01-23", DateOrder::Ymd, jan23},  {"20150123", DateOrder::Ymd, jan23},
        {"23012015", DateOrder::Dmy, jan23},    {"012315", DateOrder::Mdy, jan23},
        {"23-Jan-15", DateOrder::Mdy, jan23},   {"Jan 23, 2015", DateOrder::Dmy, jan23},
        {"23. Januar 2015", DateOrder::Ymd, jan23}, {"23 janv. 2015", DateOrder::Dmy, jan23},
        {"2015-Jan-23", DateOrder::Dmy, jan23}, {"2015-01-23T10:15:00", DateOrder::Ymd, jan23},
        {"01/23/2015 10:15", DateOrder::Mdy, jan23}, {"23-Sept-15", DateOrder::Dmy, QDate(2015, 9, 23)},
        {"1/2/49", DateOrder::Mdy, QDate(2049, 1, 2)}, {"1/2/50", DateOrder::Mdy, QDate(1950, 1, 2)},
        {"23/01/2015", DateOrder::Mdy, {}},     {"31/02/2015", DateOrder::Dmy, {}},
        {"23-Jux-15", DateOrder::Dmy, {}},      {"Total", DateOrder::Dmy, {}},
        {"2015/01", DateOrder::Ymd, {}},        {"123/1/2015", DateOrder::Dmy, {}},
    };
    for (const Case& c : cases) {
        const auto read = CsvValues::readDate(QString::fromUtf8(c.text), c.order);
        if (c.expected.isValid())
            EXPECT_EQ(read, c.expected) << c.text;
        else
            EXPECT_FALSE(read.has_value()) << c.text;
    }
    EXPECT_EQ(CsvValues::ordersReadingAll({u"05/01/2024", u"15/01/2024"}),
              QList<DateOrder>{DateOrder::Dmy});
    EXPECT_EQ(CsvValues::ordersReadingAll({u"05/01/2024", u""}),
              (QList<DateOrder>{DateOrder::Dmy, DateOrder::Mdy}));
}

TEST(CsvText, RecordsKeepQuotedDelimitersQuotesAndLineBreaks) {
    const QString text = s("a, \"b,1\" ,\"say \"\"hi\"\"\"\r\n\"two\nlines\",x,\rlast,,");
    QStringList owned;
    const QList<CsvText::Record> records = CsvText::records(text, u',', owned);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].texts(), (QStringList{s("a"), s("b,1"), s("say \"hi\"")}));
    EXPECT_EQ(records[1].texts(), (QStringList{s("two\nlines"), s("x"), s("")}));
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[2].line, 4);
    EXPECT_EQ(records[2].texts(), (QStringList{s("last"), s(""), s("")}));
}

TEST(CsvText, DelimiterIsTheOneWithTheMostConsistentFieldCount) {
    EXPECT_EQ(CsvText::detectDelimiter(s("a;b;c\n1,5;2;3\n4;5,5;6\n")), u';');
    EXPECT_EQ(CsvText::detectDelimiter(s("a,b,c\n\"1;2\",2,3\n4,5,6\n")), u',');
    EXPECT_EQ(CsvText::detectDelimiter(s("a\tb c\n1\t2 3\n")), u'\t');
    EXPECT_EQ(CsvText::detectDelimiter(s("a|b|c\n1|2|3,5\n")), u'|');
}

TEST(CsvText, EncodingIsDetectedAndCanBeChosen) {
    const QByteArray latin = QByteArray("Caf\xE9");
    EXPECT_EQ(CsvText::detect(latin), CsvText::Encoding::Windows1252);
    EXPECT_EQ(CsvText::decode(latin), s("Café"));
    EXPECT_EQ(CsvText::decode(QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9")), s("Café"));
    const QByteArray utf16 = QByteArray("\xFF\xFE" "C\0a\0f\0\xE9\0", 10);
    EXPECT_EQ(CsvText::detect(utf16), CsvText::Encoding::Utf16);
    EXPECT_EQ(CsvText::decode(utf16), s("Café"));
    EXPECT_FALSE(CsvText::looksBinary(utf16));
    // A UTF-8 file the user says is Windows-1252 reads as such.
    EXPECT_EQ(CsvText::decode(QByteArray("Caf\xC3\xA9"), CsvText::Encoding::Windows1252),
              s("CafÃ©"));
}

TEST(CsvColumnMap, HeaderWordsMapWhenUnambiguous) {
    struct Case {
        QStringList header;
        QList<Role> expected; // empty: needs the user
    } cases[] = {
        {{s("Date"), s("Description"), s("Debit"), s("Credit")},
         {Role::Date, Role::Payee, Role::Withdrawal, Role::Deposit}},
        {{s("Buchungstag"), s("Valuta"), s("Auftraggeber/Empfänger"), s("Verwendungszweck"),
          s("Betrag (EUR)")},
         {Role::Date, Role::Ignore, Role::Payee, Role::Memo, Role::Amount}},
        {{s("Date opération"), s("Libellé"), s("Montant")},
         {Role::Date, Role::Payee, Role::Amount}},
        {{s("Fecha"), s("Concepto"), s("Importe"), s("Saldo")},
         {Role::Date, Role::Payee, Role::Amount, Role::Balance}},
        {{s("Data"), s("Descrizione"), s("Dare"), s("Avere")},
         {Role::Date, Role::Payee, Role::Withdrawal, Role::Deposit}},
        {{s("Datum"), s("Naam / Omschrijving"), s("Af Bij"), s("Bedrag (EUR)"),
          s("Mededelingen")},
         {Role::Date, Role::Payee, Role::Type, Role::Amount, Role::Memo}},
        {{s("Date"), s("Payee"), s("Description"), s("Amount"), s("Check #")},
         {Role::Date, Role::Payee, Role::Memo, Role::Amount, Role::CheckNo}},
        // Two booking dates, no amount, or an amount beside debit columns.
        {{s("Date"), s("Datum"), s("Amount")}, {}},
        {{s("Date"), s("Payee")}, {}},
        {{s("Date"), s("Amount"), s("Debit")}, {}},
        {{s("Posted"), s("Text"), s("Value")}, {}},
    };
    for (const Case& c : cases) {
        const auto map = CsvColumnMap::fromHeader(c.header);
        const std::string header = c.header.join(u',').toStdString();
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(map.has_value()) << header;
        } else {
            ASSERT_TRUE(map.has_value()) << header;
            EXPECT_EQ(map->roles, c.expected) << header;
        }
    }
}

TEST(CsvColumnMap, ColumnsOptionNamesColumnsByHeaderText) {
    const QStringList header{s("Posted Date"), s("Description"), s("Ref"), s("Note"),
                             s("Debit"), s("Credit")};
    QString error;
    const auto map = CsvColumnMap::fromColumns(
        s("date=Posted Date,payee=Description,memo=Ref,memo=Note,withdrawal=Debit,deposit=Credit"),
        header, &error);
    ASSERT_TRUE(map) << error.toStdString();
    EXPECT_EQ(map->roles, (QList<Role>{Role::Date, Role::Payee, Role::Memo, Role::Memo,
                                      Role::Withdrawal, Role::Deposit}));
    EXPECT_FALSE(CsvColumnMap::fromColumns(s("date=Posted,amount=Debit"), header, &error));
    EXPECT_TRUE(error.contains(s("no column \"Posted\""))) << error.toStdString();
    EXPECT_FALSE(CsvColumnMap::fromColumns(s("when=Posted Date"), header, &error));
    EXPECT_TRUE(error.contains(s("Unknown column key"))) << error.toStdString();

    CsvColumnMap saved = *map;
    saved.negate = true;
    saved.decimal = u',';
    saved.delimiter = u';';
    saved.dateOrder = DateOrder::Dmy;
    CsvColumnMap back;
    back.roles = CsvColumnMap::rolesFromText(saved.rolesText());
    back.applySettingsText(saved.settingsText());
    EXPECT_EQ(back.roles, saved.roles);
    EXPECT_TRUE(back.negate);
    EXPECT_EQ(back.decimal, u',');
    EXPECT_EQ(back.delimiter, u';');
    EXPECT_EQ(back.dateOrder, DateOrder::Dmy);
}

// Each shape a bank sends: the totals read equal those summed by hand.
TEST(CsvReader, BankShapesGiveTheirHandSums) {
    struct Case {
        const char* fixture;
        const char* dateFormat;
        bool negate;
        int rows;
        const char* deposits;
        const char* withdrawals;
        const char* firstPayee; // after sorting by date
    } cases[] = {
        {"csv-comma-debit-credit-columns.csv", "m/d/yyyy", false, 4, "1500.00", "226.00",
         "GROCERY MART"},
        {"csv-semicolon-decimal-comma-letterhead.csv", "dd.mm.yyyy", false, 4, "3456.78",
         "1327.41", "Stadtwerke München"},
        {"csv-quoted-dollars-checks-balance-newest-first.csv", "m/d/yyyy", false, 5, "3750.00",
         "1404.33", "OPENING DEPOSIT"},
        {"csv-signed-amount-debit-credit-word.csv", "m/d/yyyy", false, 4, "2015.00", "42.70",
         "COFFEE HOUSE"},
        {"csv-day-first-dots-tab.csv", "m/d/yyyy", false, 3, "2500.00", "903.20", "Bakery"},
        {"csv-month-name-dates.csv", "m/d/yyyy", false, 3, "1200.00", "38.49", "Book Shop"},
        {"csv-cr-line-ends.csv", "m/d/yyyy", false, 2, "0.42", "19.99", "PHARMACY"},
        {"csv-windows-1252.csv", "dd.mm.yyyy", false, 3, "1500.00", "10.90", "Café Müller"},
        {"csv-card-positive-charges.csv", "m/d/yyyy", true, 4, "300.00", "441.50",
         "POS 1234 SQ *BLUE BOTTLE COFFEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Regional r = regional(c.dateFormat);
        ImportOptions o = options(r);
        o.csvMap = [&c](const CsvLayout& layout) {
            auto map = CsvColumnMap::fromHeader(layout.header);
            if (map)
                map->negate = c.negate;
            return map;
        };
        const ImportReadResult read = readWith(c.fixture, o);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_TRUE(read.badRows.isEmpty()) << read.badRows.join(u'\n').toStdString();
        EXPECT_TRUE(read.balanceBreak.isEmpty()) << read.balanceBreak.toStdString();
        ASSERT_EQ(read.table.rowCount(), c.rows);
        const Totals t = totalsOf(read.table, r);
        EXPECT_EQ(t.deposits, money(c.deposits));
        EXPECT_EQ(t.withdrawals, money(c.withdrawals));
        EXPECT_EQ(read.table.cell(0, StagingTable::PostPayee), s(c.firstPayee));
    }
}

TEST(CsvReader, CellsFollowThePostingRules) {
    const Regional r = regional("m/d/yyyy");
    const ImportReadResult read =
        readWith("csv-quoted-dollars-checks-balance-newest-first.csv", options(r));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Sorted oldest first: the deposit, then check 1042.
    EXPECT_EQ(read.table.row(0), (QStringList{s("1/2/2024"), s(""), s("OPENING DEPOSIT"), s(""),
                                             s("2750.00"), s(""), s("")}));
    EXPECT_EQ(read.table.row(1), (QStringList{s("1/15/2024"), s("1042"), s("CHECK 1042"), s(""),
                                             s(""), s("1100.00"), s("")}));
    EXPECT_EQ(read.table.cell(2, StagingTable::PostPayee), s("ACME \"SUPER\" STORE\r\nDOWNTOWN"));
    EXPECT_EQ(read.table.cell(2, StagingTable::PostPayCell), s("Import"));
    EXPECT_EQ(read.endingBalance, money("2345.67"));
}

TEST(CsvReader, BalanceCheckNamesTheLineThatBreaksTheChain) {
    const ImportReadResult read = readWith("csv-balance-broken-line.csv", options());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_TRUE(read.balanceBreak.startsWith(
        s("The statement's balance does not follow at line 4: the balance 1650.00 of line 5 "
          "and the amount -54.33 give 1595.67, but the file says 1595.76.")))
        << read.balanceBreak.toStdString();
}

TEST(CsvReader, BadRowsAreListedAndSummaryLinesLeftOut) {
    const ImportReadResult read = readWith("csv-bad-rows-and-summary.csv", options());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.badRows,
              (QStringList{s("Line 3: the date \"03/33/2024\" does not read month first "
                             "(mm/dd/yyyy)"),
                           s("Line 4: the amount \"abc\" does not read")}));
    EXPECT_EQ(read.leftOut, (QStringList{s("Line 6: (blank)"), s("Line 7: Total |  | 1.00")}));
    EXPECT_EQ(read.table.rowCount(), 4);
    int withProblem = 0;
    for (qsizetype row = 0; row < read.table.rowCount(); ++row)
        withProblem += read.table.rowProblem(row).isEmpty() ? 0 : 1;
    EXPECT_EQ(withProblem, 2);
}

// The mapping page shows the lines after the last transaction as left out,
// not as rows in error; the rows above them keep their reasons.
TEST(CsvReader, PreviewShowsSummaryLinesAsLeftOutNotAsErrors) {
    const CsvLayout layout = CsvLayout::of(fixtureBytes("csv-bad-rows-and-summary.csv"), s("bank.csv"));
    ASSERT_TRUE(layout.ok()) << layout.error.toStdString();
    const std::optional<CsvColumnMap> map = CsvColumnMap::fromHeader(layout.header);
    ASSERT_TRUE(map);
    const auto rows = CsvReader::preview(layout, *map, options().regional, 10);
    ASSERT_EQ(rows.size(), 5); // the blank line is not shown
    for (int r = 0; r < 4; ++r)
        for (const CsvReader::PreviewCell& cell : rows[r])
            EXPECT_TRUE(cell.leftOut.isEmpty()) << r;
    EXPECT_FALSE(rows[1][0].problem.isEmpty()); // 03/33/2024
    EXPECT_FALSE(rows[2][2].problem.isEmpty()); // abc
    EXPECT_EQ(rows[4][0].text, s("Total"));
    for (const CsvReader::PreviewCell& cell : rows[4]) {
        EXPECT_TRUE(cell.problem.isEmpty()) << cell.problem.toStdString();
        EXPECT_EQ(cell.leftOut,
                  s("Left out after the last transaction: this line is not imported."));
    }
}

TEST(CsvReader, UnreadableFilesSayWhy) {
    struct Case {
        const char* fixture;
        const char* message;
    } cases[] = {
        {"csv-empty.csv", "\"csv-empty.csv\" is empty: it holds no transactions."},
        {"csv-header-only.csv", "\"csv-header-only.csv\" holds only a header: it has no "
                                "transactions."},
        {"csv-binary.csv", "\"csv-binary.csv\" is not a text file: it cannot be read as comma "
                           "separated values."},
        {"csv-first-statement-unknown-header.csv",
         "The columns of \"csv-first-statement-unknown-header.csv\" cannot be mapped without "
         "help. Columns found: \"Posted\", \"Text\", \"Value\"."},
    };
    for (const Case& c : cases) {
        const ImportReadResult read = readWith(c.fixture, options());
        EXPECT_EQ(read.error, s(c.message));
        EXPECT_EQ(read.table.rowCount(), 0);
    }
}

TEST(CsvReader, AmbiguousDatesAreOfferedTheUsersOrderFirst) {
    // Both dates read day first and month first.
    const char* ambiguous = "csv-first-statement-unknown-header.csv";
    QList<DateOrder> offered;
    ImportOptions o = options(regional("dd.mm.yyyy"));
    o.csvMap = [](const CsvLayout& layout) {
        QString error;
        return CsvColumnMap::fromColumns(s("date=Posted,payee=Text,amount=Value"), layout.header,
                                         &error);
    };
    o.offerDateOrder = [&offered](DateOrder order) {
        offered << order;
        return order == DateOrder::Mdy;
    };
    const ImportReadResult read = readWith(ambiguous, o);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(offered, (QList<DateOrder>{DateOrder::Dmy, DateOrder::Mdy}));
    EXPECT_EQ(read.csvMap->dateOrder, DateOrder::Mdy);
    EXPECT_EQ(read.table.cell(0, StagingTable::PostDate), s("04.03.2024"));

    o.offerDateOrder = [](DateOrder) { return false; };
    EXPECT_EQ(readWith(ambiguous, o).error,
              s("The dates of \"csv-first-statement-unknown-header.csv\" read day first "
                "(dd/mm/yyyy) and month first (mm/dd/yyyy): the order of the file's dates must "
                "be given."));
}

TEST(CsvMapStore, SavedMapIsChosenForTheSameHeaderAndReportsCannotReadIt) {
    TestDatabase t;
    CsvMapStore store(t.db());
    const QStringList header{s("Posted"), s("Text"), s("Value")};
    CsvColumnMap map;
    map.roles = {Role::Date, Role::Payee, Role::Amount};
    map.delimiter = u';';
    map.dateOrder = DateOrder::Dmy;
    store.save(s("Sparkasse"), header, map);
    ASSERT_TRUE(store.forHeader(header));
    EXPECT_EQ(store.forHeader(header)->name, s("Sparkasse"));
    EXPECT_FALSE(store.forHeader({s("Posted"), s("Text")}));
    EXPECT_TRUE(store.rename(s("sparkasse"), s("Savings Bank")));
    EXPECT_FALSE(store.rename(s("Sparkasse"), s("Other")));
    ASSERT_EQ(store.list().size(), 1);
    EXPECT_EQ(store.list().first().name, s("Savings Bank"));
    EXPECT_EQ(store.list().first().map.dateOrder, DateOrder::Dmy);

    // The second statement is read with the map saved from the first.
    ImportOptions o = options(regional("m/d/yyyy"));
    o.csvMap = [&store](const CsvLayout& layout) -> std::optional<CsvColumnMap> {
        if (const auto saved = store.forHeader(layout.header))
            return saved->map;
        return std::nullopt;
    };
    const ImportReadResult read = readWith("csv-second-statement-same-header.csv", o);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.table.cell(0, StagingTable::PostDate), s("4/14/2024"));
    EXPECT_EQ(totalsOf(read.table, o.regional).deposits, money("100"));

    EXPECT_TRUE(store.remove(s("Savings Bank")));
    EXPECT_TRUE(store.list().isEmpty());

    auto reports = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    reports->allowOnlyReading(Schema::tableNames());
    for (const QString& table : {Schema::CsvMapTable, Schema::PayeeRuleTable})
        EXPECT_THROW(reports->prepareRestricted(u"SELECT * FROM " + table), EngineError);
}
