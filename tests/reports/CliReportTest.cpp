/*
 * Runs the command-line program as a separate process and checks its exit status, its standard
 * error and the report files it writes. Every test starts from a new data directory, which SetUp
 * fills through the same program: a user, then a file, then three income rows. Reports go to that
 * directory too and are read back as text. Nothing is linked from the program itself, so the tests
 * are skipped when it has not been built.
 */
#include "ReportTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// ledgerine-cli report over a data directory of its own.
class CliReportTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    // The path is relative to the test binary, so the program is expected one directory above it.
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ledgerine-cli");

    struct Result {
        int status;
        QString err;
    };

    // Runs the program once and waits up to a minute. The password variable is removed so that the
    // caller's environment cannot affect the result, and standard input is closed so that a prompt
    // would meet end of file instead of waiting. Standard output is not kept.
    Result cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("LEDGERINE_PASSWORD"));
        p.setProcessEnvironment(e);
        p.start(program, QStringList{QStringLiteral("--data"), data.path()} + args);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(cli(strings({"user", "add", "Ann"})).status, 0);
        ASSERT_EQ(cli(strings({"file", "add", "Checking"})).status, 0);
        // The rows lie on both ends of March and in the middle, and the two payees differ in case
        // and length, to test date limits and grouping.
        const char* rows[][3] = {{"2024-03-01", "Acme", "10.00"},
                                 {"2024-03-31", "Acme", "5.00"},
                                 {"2024-03-15", "acme corp", "7.50"}};
        for (const auto& r : rows)
            ASSERT_EQ(cli(strings({"add", "--file", "Checking", "--date", r[0], "--payee", r[1],
                                   "--amount", r[2], "--income"}))
                          .status,
                      0);
    }

    // Opened without text mode, so the line endings stay as written and \r\n can be checked.
    QString read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

} // namespace

TEST_F(CliReportTest, WritesSummaryAndRegisterReportsAndRefusesEmptyOnes) {
    const QString csv = data.filePath(QStringLiteral("income.csv"));
    ASSERT_EQ(cli(strings({"report", "payee-income", "--file", "Checking", "--from", "2024-03-01",
                           "--to", "2024-03-31", "--out"}) << csv)
                  .status,
              0);
    // The rows of 1 and 31 March both count, so both limits are inclusive: 10.00 + 5.00 = 15.00
    // for Acme. acme corp stays a group of its own, and the total is 22.50.
    expectInOrder(read(csv), strings({"Payee,Amount\r\nAcme,$15.00\r\n",
                                      "acme corp,$7.50\r\n", "Total:,$22.50\r\n"}));

    // Filtered to the Acme rows and sorted by amount: whole-register balances.
    const QString txt = data.filePath(QStringLiteral("register.csv"));
    ASSERT_EQ(cli(strings({"report", "register", "--file", "Checking", "--sort",
                           "\"Register.Amount= ASC\"", "--filter", "Payee=Acme", "--filter",
                           "Amount=5.00 or 10.00", "--out"})
                  << txt)
                  .status,
              0);
    // By amount the whole register runs 5.00, 7.50, 10.00, with balances 5.00, 12.50 and 22.50.
    // The 7.50 row is filtered out but still counts, so the balance goes from 5.00 straight to
    // 22.50.
    expectInOrder(read(txt), strings({"Date,Pay Type,Payee,Memo,Amount,Balance,Cleared\r\n"
                                      "3/31/2024,,Acme,,$5.00,$5.00,",
                                      "\n3/1/2024,,Acme,,$10.00,$22.50,", "\n,,,Actual,$22.50,,\r\n"}));

    // All the rows are income, so an expense report has nothing to show. That is a failure with
    // status 1, and no file may be left behind.
    const Result empty =
        cli(strings({"report", "memo-expense", "--file", "Checking", "--from", "2024-03-01", "--to",
                     "2024-03-31", "--out"})
            << data.filePath(QStringLiteral("none.pdf")));
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("No records to preview."))) << empty.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("none.pdf"))));

    // A summary report needs its dates; an unknown kind is a usage error.
    EXPECT_EQ(cli(strings({"report", "payee-income", "--out", "x.pdf"})).status, 2);
    // Status 2 marks a wrong command line, as distinct from 1 for a report that could not be made.
    EXPECT_EQ(cli(strings({"report", "payees", "--out", "x.pdf"})).status, 2);
}

// Progress goes to standard error only when that is a terminal: a pipe gets
// nothing beyond the usual output.
TEST_F(CliReportTest, ReportsProgressOnlyToATerminal) {
    const QString pdf = data.filePath(QStringLiteral("register.pdf"));
    const QStringList args = strings({"report", "register", "--file", "Checking", "--out"}) << pdf;
    // QProcess reads standard error through a pipe, so this run has no terminal.
    const Result piped = cli(args);
    ASSERT_EQ(piped.status, 0) << piped.err.toStdString();
    // The progress line starts with a carriage return, so finding one would mean that progress was
    // written.
    EXPECT_FALSE(piped.err.contains(u'\r')) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains(QStringLiteral("page"))) << piped.err.toStdString();

    // The tool is not on every system. Without it the test is reported as skipped, though the
    // piped half has already been checked.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no pseudo-terminal runner";
    QStringList command{program, QStringLiteral("--data"), data.path()};
    command << args;
    // The command is handed over as one string for a shell to split, so each word is quoted to
    // survive spaces in paths. This works only as long as no word contains a single quote.
    for (QString& word : command)
        word = QStringLiteral("'%1'").arg(word);
    QProcess p;
    // script runs the command on a pseudo-terminal and copies what it shows.
    p.start(script, {QStringLiteral("-qec"), command.join(u' '), QStringLiteral("/dev/null")});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    // A pseudo-terminal carries both output streams, so the progress and the closing message
    // arrive together here.
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    // The e in -qec makes script return the exit status of the command it ran.
    EXPECT_EQ(p.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\rWriting page 1 of 1"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Report written: "))) << shown.toStdString();
}
