/*
 * Checks how ledgerine-cli moves transactions in and out: export, save-as, import of plain and
 * enciphered files, duplicate detection and date order, plus the refusal of options that do not
 * suit an income. SetUp fills one register from a small text file, and several tests compare later
 * output with those three rows, so a change to them alters expected balances and line counts.
 * `data` holds the program's data across calls, while `files` holds what the tests write and
 * export.
 */
#include "CliRun.h"
#include "ImportTestSupport.h"
#include "transfer/LrkCipher.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

QStringList args(std::initializer_list<QString> list) {
    return QStringList(list);
}

// A data directory with one user and one register file filled from a text file.
class CliTransferTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir files;
    CliRun run{data.path()};

    QString file(const char* name) const { return files.filePath(QString::fromLatin1(name)); }
    // The file is closed, and so flushed, when `f` goes out of scope, before the program is run on
    // it.
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return f.fileName();
    }

    void SetUp() override {
        if (!run.available())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(run(args({s("user"), s("add"), s("Ann")}), {}, "\n").status, 0);
        ASSERT_EQ(run(args({s("file"), s("add"), s("Checking"), s("--begin"), s("100")})).status,
                  0);
        // Tab-separated fields, with money in before money out. From a beginning of 100 the
        // balance goes to 1000, 750 and -484.56.
        const QString txt = write("in.txt", "1/5/2024\t\tEmployer\tPay\t900.00\t\n"
                                            "1/10/2024\t1001\tLandlord\tRent\t\t250.00\n"
                                            "1/12/2024\tx\tCorner\t\t\t1,234.56\n");
        const CliRun::Result imported = run(args({s("import"), txt, s("--file"), s("Checking")}));
        ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    }
};

} // namespace

TEST_F(CliTransferTest, ExportSaveAsAndImportOfTheExportFile) {
    // Both filters must hold, which leaves Landlord alone. Its balance stays 750 as in the full
    // register (100 + 900 - 250) and is not worked out afresh from the exported row.
    const CliRun::Result exported =
        run(args({s("export"), s("--file"), s("Checking"), file("out"), s("--filter"),
                  s("Payee=Land"), s("--filter"), s("Expense=True")}));
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QFile lr3(file("out.lr3"));
    ASSERT_TRUE(lr3.open(QIODevice::ReadOnly));
    // Fields end in the BEL character, and ".lr3" has been added to the given name.
    EXPECT_EQ(lr3.readAll(),
              QByteArray("Date\aPay Type\aCheck No.\aPayee\aMemo\aAmount\aBalance\aCleared\a\r\n"
                         "1/10/2024\aCheck\a1001\aLandlord\aRent\a250\a750\a\a\r\n"));

    // The copy starts from its own beginning balance of 5: 905, then 655, then -579.56. The
    // register command lists it by date in spite of the sort asked for here.
    const CliRun::Result saved =
        run(args({s("saveas"), s("--file"), s("Checking"), s("--to"), s("Copy"), s("--begin"),
                  s("5"), s("--sort"), s("\"Register.Amount= DESC\"")}));
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_EQ(run(args({s("register"), s("--file"), s("Copy")})).out,
              s("Date,Pay Type,Chk #,Payee,Memo,Amount,Balance,Cleared\n"
                "2024-01-05,,,Employer,Pay,900.00,905.00,\n"
                "2024-01-10,Check,1001,Landlord,Rent,250.00,655.00,\n"
                "2024-01-12,Import,,Corner,,1234.56,-579.56,\n"));

    // Landlord's 250 is posted a second time, so -579.56 becomes -829.56.
    ASSERT_EQ(run(args({s("import"), file("out.lr3"), s("--file"), s("Copy")})).status, 0);
    EXPECT_EQ(run(args({s("totals"), s("--file"), s("Copy")})).out,
              s("Beginning,Actual,Bank\n5.00,-829.56,5.00\n"));

    EXPECT_EQ(run(args({s("saveas"), s("--file"), s("Checking")})).status, 2);
    EXPECT_EQ(run(args({s("export"), s("--file"), s("Checking"), file("x.csv"), s("--filter"),
                        s("Nope=1")}))
                  .status,
              2);
}

TEST_F(CliTransferTest, EncipheredOlderVersionFileTakesItsPasswordFromTheEnvironment) {
    QString text;
    for (const char* line : {"Date|Pay Type|Payee|Memo|Deposit|Withdraw|Balance|Cleared|",
                             "2/3/2024|Void 77|Caf\u00e9|o||12.00|0||"}) {
        // The closing bar makes split() yield an empty last field, and the loop puts a separator
        // after that one too; chop() takes the surplus one off. Fields are enciphered one by one,
        // with the separators added outside the cipher.
        for (const QString& field : s(line).split(u'|'))
            text += LrkCipher::encipher(field, QStringLiteral("k3y"), 200) + QChar(7);
        text.chop(1);
        text += QStringLiteral("\r\n");
    }
    // One byte per character keeps enciphered characters above 127 as they are; UTF-8 would split
    // them into two.
    const QString path = write("old.lrk", text.toLatin1());
    const QStringList importArgs = args({s("import"), path, s("--file"), s("Checking")});

    const CliRun::Result wrong = run(importArgs, {QStringLiteral("LEDGERINE_IMPORT_PASSWORD=key")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, QStringLiteral("Invalid Password"));
    EXPECT_EQ(run(importArgs).status, 1); // no password on standard input

    const CliRun::Result right = run(importArgs, {QStringLiteral("LEDGERINE_IMPORT_PASSWORD=k3y")});
    ASSERT_EQ(right.status, 0) << right.err.toStdString();
    // "Void 77" comes apart into pay type and check number, and the memo "o" comes out empty.
    EXPECT_TRUE(run(args({s("register"), s("--file"), s("Checking")}))
                    .out.contains(s("2024-02-03,Void,77,Caf\u00e9,,12.00,")));
}

TEST_F(CliTransferTest, SkipDuplicatesPostsAStatementOnceAndSaysHowManyItLeftOut) {
    const QStringList once = args({s("import"), fixture("ofx-line-form-several-statements.ofx"),
                                   s("--file"), s("Checking"), s("--skip-duplicates")});
    CliRun::Result r = run(once);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, s("Transactions imported: 4, skipped as duplicates: 0\n"));
    // Same command, same register: the four rows just posted are now the duplicates.
    r = run(once);
    EXPECT_EQ(r.out, s("Transactions imported: 0, skipped as duplicates: 4\n"));
    // The text file of the set-up is known by its dates, amounts and payees.
    r = run(args({s("import"), file("in.txt"), s("--file"), s("Checking"), s("--dry-run"),
                  s("--skip-duplicates")}));
    EXPECT_EQ(r.out, s("Date,Pay Type,Payee,Memo,Deposit,Withdraw,Cleared\n"));
    // Without the option every row is posted again.
    r = run(args({s("import"), fixture("ofx-line-form-several-statements.ofx"), s("--file"),
                  s("Checking")}));
    EXPECT_EQ(r.out, s("Transactions imported: 4\n"));
}

TEST_F(CliTransferTest, DateOrderOptionReadsADayFirstFileAndIsNamedWhenMissing) {
    const QString path = write("dayfirst.txt", "31/01/2024\t\tGarage\t\t\t40.00\n"
                                               "05/02/2024\t\tBakery\t\t\t2.50\n");
    // 31 cannot be a month, so the file is stopped; 05/02 alone would also read as 2 May. The
    // message names the option, and with it the same row is posted as 5 February.
    const CliRun::Result stopped = run(args({s("import"), path, s("--file"), s("Checking")}));
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err, s("'31/01/2024' is not a valid date\nAll dates of the file read day "
                             "first (dd/mm/yyyy): give --date-order dmy to read them so."));
    EXPECT_EQ(run(args({s("import"), path, s("--file"), s("Checking"), s("--date-order"),
                        s("mdy-ish")}))
                  .status,
              2);
    const CliRun::Result read = run(
        args({s("import"), path, s("--file"), s("Checking"), s("--date-order"), s("dmy")}));
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QString shown = run(args({s("register"), s("--file"), s("Checking")})).out;
    EXPECT_TRUE(shown.contains(s("2024-01-31,Import,,Garage,,40.00,"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(s("2024-02-05,Import,,Bakery,,2.50,"))) << shown.toStdString();
}

// An income has no pay type and no check number: asking for one is a usage
// error that says why, and nothing is added.
TEST_F(CliTransferTest, AddOfAnIncomeWithAPayTypeOrCheckNumberIsRefused) {
    const struct {
        const char* option;
        const char* value;
        const char* message;
    } cases[] = {
        {"--paytype", "Debit Card",
         "An income has no pay type: --paytype cannot be given with --income."},
        {"--checkno", "12",
         "An income has no check number: --checkno cannot be given with --income."},
    };
    for (const auto& c : cases) {
        // The command is complete but for the one option under test, so the refusal can be put
        // down to that option.
        const CliRun::Result added =
            run(args({s("add"), s("--file"), s("Checking"), s("--date"), s("2024-02-01"),
                      s("--payee"), s("Employer"), s("--amount"), s("5"), s("--income"),
                      s(c.option), s(c.value)}));
        EXPECT_EQ(added.status, 2) << c.option;
        EXPECT_TRUE(added.err.startsWith(s(c.message))) << added.err.toStdString();
    }
    // Four line ends are the header and the three rows of the set-up, so no case added one.
    EXPECT_EQ(run(args({s("register"), s("--file"), s("Checking")})).out.count(u'\n'), 4);
}
