/*
 * Runs ledgerine-cli on statement files, mostly CSV, and checks its exit status, its output or
 * error text and the register it leaves behind. The calls of one test share a data directory, so
 * users, files, saved maps and payee rules from one call are there for the next, and the order of
 * the calls matters. Status 1 stands for input or names that are refused, 2 for wrong use of the
 * command line.
 */
#include "CliRun.h"
#include "ImportTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A data directory with one user and one empty register file.
class CliCsvTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    CliRun run{data.path()};

    CliRun::Result import(const char* name, QStringList more = {}) {
        return run(QStringList{s("import"), fixture(name), s("--file"), s("Checking")} + more);
    }
    QString shown() { return run({s("register"), s("--file"), s("Checking")}).out; }

    // GTEST_SKIP returns from SetUp, so no command is tried without the program and the test body
    // does not run. The user comes first because the register file belongs to one.
    void SetUp() override {
        if (!run.available())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(run({s("user"), s("add"), s("Ann")}, {}, "\n").status, 0);
        ASSERT_EQ(run({s("file"), s("add"), s("Checking")}).status, 0);
    }
};

} // namespace

TEST_F(CliCsvTest, ImportsWithTheAutomaticMapAndOffersTheEndingBalance) {
    const CliRun::Result r = import("csv-quoted-dollars-checks-balance-newest-first.csv");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, s("Transactions imported: 5\nStatement ending balance: 2345.67\n"));
    const QString reg = shown();
    EXPECT_TRUE(reg.contains(s("2024-01-15,Check,1042,CHECK 1042,,1100.00,"))) << reg.toStdString();
    // Section 1 is the line after the header. The file began at 0.00, so the imported rows alone
    // must add up to the statement's ending balance.
    EXPECT_EQ(run({s("totals"), s("--file"), s("Checking")}).out.section(u'\n', 1, 1),
              s("0.00,2345.67,0.00"));
}

TEST_F(CliCsvTest, ColumnsOptionAndSavedMapForTheNextFileWithTheSameHeader) {
    const CliRun::Result unmapped = import("csv-first-statement-unknown-header.csv");
    EXPECT_EQ(unmapped.status, 1);
    EXPECT_EQ(unmapped.err, s("The columns of \"csv-first-statement-unknown-header.csv\" cannot be "
                              "mapped without help. Columns found: \"Posted\", \"Text\", "
                              "\"Value\"."));
    // Both of its dates read day first and month first.
    const CliRun::Result ambiguous =
        import("csv-first-statement-unknown-header.csv",
               {s("--columns"), s("date=Posted,payee=Text,amount=Value")});
    EXPECT_EQ(ambiguous.status, 1);
    EXPECT_TRUE(ambiguous.err.endsWith(s("Give --date-order dmy, mdy or ymd.")))
        << ambiguous.err.toStdString();

    const CliRun::Result first = import(
        "csv-first-statement-unknown-header.csv",
        {s("--columns"), s("date=Posted,payee=Text,amount=Value"), s("--date-order"), s("dmy"),
         s("--save-map"), s("Sparkasse")});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, s("Map saved: Sparkasse\nTransactions imported: 2\n"));
    EXPECT_EQ(run({s("maps"), s("list")}).out,
              s("Name,Columns\nSparkasse,\"date=Posted,payee=Text,amount=Value\"\n"));
    // Lower case on purpose: a map's name is found whatever its case.
    EXPECT_EQ(run({s("maps"), s("show"), s("sparkasse")}).out,
              s("Column,Maps to\nPosted,date\nText,payee\nValue,amount\n\nSetting,Value\n"
                "negate,0\nencoding,auto\ndelimiter,semicolon\ndecimal,\",\"\ndateorder,dmy\n"));

    // The second statement has the same header: the saved map reads it.
    const CliRun::Result second = import("csv-second-statement-same-header.csv");
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(shown().contains(s("2024-04-14,Import,,Shop,,5.00,"))) << shown().toStdString();
    // --negate turns the amounts round for a card statement.
    const CliRun::Result named = import("csv-second-statement-same-header.csv",
                                        {s("--map"), s("Sparkasse"), s("--negate"), s("--dry-run")});
    // Shop, an expense of 5.00 when imported above, turns into a deposit and loses its pay type;
    // Salary turns into a withdrawal of 100.00.
    EXPECT_EQ(named.out, s("Date,Pay Type,Payee,Memo,Deposit,Withdraw,Cleared\n"
                           "4/14/2024,,Shop,,   5.00,,\n4/15/2024,Import,Salary,,, 100.00,\n"));

    EXPECT_EQ(run({s("maps"), s("delete"), s("Sparkasse")}).status, 0);
    // The file that read without help a moment ago fails again, which shows that the saved map had
    // made it readable.
    EXPECT_EQ(import("csv-second-statement-same-header.csv").status, 1);
    EXPECT_EQ(import("csv-second-statement-same-header.csv", {s("--map"), s("Sparkasse")}).err,
              s("There is no saved map \"Sparkasse\"."));
    EXPECT_EQ(run({s("maps"), s("show"), s("Sparkasse")}).status, 1);
    EXPECT_EQ(run({s("maps"), s("rename")}).status, 2);
}

// An import is all or nothing: one unreadable row or a running balance that does not add up leaves
// the register with its header line alone.
TEST_F(CliCsvTest, BadRowsAndABrokenBalancePostNothing) {
    const CliRun::Result bad = import("csv-bad-rows-and-summary.csv");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, s("Left out after the last transaction:\n  Line 6: (blank)\n"
                         "  Line 7: Total |  | 1.00\n2 of the file's rows do not read; nothing "
                         "imported. Line 3: the date \"03/33/2024\" does not read month first "
                         "(mm/dd/yyyy)"));
    const CliRun::Result broken = import("csv-balance-broken-line.csv");
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.startsWith(s("The statement's balance does not follow at line 4:")))
        << broken.err.toStdString();
    EXPECT_EQ(shown(), s("Date,Pay Type,Chk #,Payee,Memo,Amount,Balance,Cleared\n"));
    EXPECT_EQ(import("csv-empty.csv").err, s("\"csv-empty.csv\" is empty: it holds no "
                                             "transactions."));
    // Wrong options, not the bad rows, decide here: ";" is not accepted as a decimal sign, and a
    // saved map cannot be combined with a column list.
    EXPECT_EQ(import("csv-bad-rows-and-summary.csv", {s("--decimal"), s(";")}).status, 2);
    EXPECT_EQ(import("csv-bad-rows-and-summary.csv", {s("--map"), s("A"), s("--columns"), s("x")})
                  .status,
              2);
}

TEST_F(CliCsvTest, PayeeRulesNameThePayeeOfEveryImport) {
    ASSERT_EQ(run({s("rules"), s("add"), s("--contains"), s("SQ *BLUE BOTTLE"), s("--payee"),
                   s("Blue Bottle Coffee"), s("--paytype"), s("Debit Card")})
                  .status,
              0);
    ASSERT_EQ(run({s("rules"), s("add"), s("--starts-with"), s("AIRLINE"), s("--payee"),
                   s("Airline")})
                  .status,
              0);
    EXPECT_EQ(run({s("rules"), s("list")}).out,
              s("N,Match,Text,Payee,Memo,Pay Type\n"
                "1,contains,SQ *BLUE BOTTLE,Blue Bottle Coffee,,Debit Card\n"
                "2,starts with,AIRLINE,Airline,,\n"));
    EXPECT_EQ(run({s("rules"), s("add"), s("--payee"), s("X")}).status, 2);

    // Charges stand as positive amounts in this file, so --negate is needed to post them as
    // expenses.
    ASSERT_EQ(import("csv-card-positive-charges.csv", {s("--negate")}).status, 0);
    ASSERT_EQ(import("ofx-blue-bottle.ofx").status, 0);
    ASSERT_EQ(import("qif-blue-bottle.qif").status, 0);
    const QString reg = shown();
    // One purchase per format: CSV, OFX and QIF. Without --skip-duplicates the three equal rows
    // stay side by side.
    EXPECT_EQ(reg.count(s("2024-03-01,Debit Card,,Blue Bottle Coffee,,5.75,")), 3)
        << reg.toStdString();
    EXPECT_TRUE(reg.contains(s("2024-03-04,Import,,Airline,,412.30,"))) << reg.toStdString();

    EXPECT_EQ(run({s("rules"), s("delete"), s("1")}).status, 0);
    // Deleting rule 1 moves the second rule up to number 1, so there is no rule 2 left.
    EXPECT_EQ(run({s("rules"), s("delete"), s("2")}).status, 1);
    EXPECT_EQ(run({s("rules"), s("list")}).out.count(u'\n'), 2);
}
