/*
 * Runs the command line program as a separate process and checks its exit status, output and error
 * text for users, files, bank details and statement import. Nothing is shared between tests,
 * because every test gets a fresh temporary directory, but within a test the calls build on the
 * data that earlier calls stored there. Status 0 means done, 1 a request that was refused with a
 * message, and 2 arguments that could not be read.
 */
#include "CliRun.h"
#include "users/BankDetails.h"
#include "users/FileStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ledgerine-cli run on a data directory of its own, with standard input from
// a pipe (never a terminal) and the environment given.
class CliUsersTest : public ::testing::Test {
protected:
    // Must be declared before the runner, which takes its path; members are initialised in the
    // order of declaration.
    QTemporaryDir data;
    CliRun run{data.path()};
    using Result = CliRun::Result;

    void SetUp() override {
        // A build without the program skips these tests instead of failing them.
        if (!run.available())
            GTEST_SKIP() << "ledgerine-cli is not built";
    }
};

QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

TEST_F(CliUsersTest, UsersWithTheDialogsRules) {
    // The line on standard input is the password, so a bare newline creates Ann without one. The
    // listing below shows "no" for her and "yes" for bob, whose password comes from the
    // environment.
    EXPECT_EQ(run(args({"user", "add", "Ann"}), {}, "\n").status, 0);
    EXPECT_EQ(run(args({"user", "add", "bob"}), {QStringLiteral("LEDGERINE_PASSWORD=Pw")}).status,
              0);
    // User names are compared without regard to case, so "ANN" collides with "Ann".
    const Result dup = run(args({"user", "add", "ANN"}), {QStringLiteral("LEDGERINE_PASSWORD=")});
    EXPECT_EQ(dup.status, 1);
    EXPECT_EQ(dup.err, QStringLiteral("User already exists."));
    EXPECT_EQ(run(args({"user", "add", "  "}), {}, "\n").err,
              QStringLiteral("Sorry, 'User' cannot be blank.  Try again"));
    EXPECT_EQ(run(args({"users"})).out, QStringLiteral("User,Password\nAnn,no\nbob,yes\n"));

    // Two users: who acts must be named; a password must be right.
    EXPECT_EQ(run(args({"files"})).err, QStringLiteral("Select or create a User to log in."));
    // The name "BOB" finds bob, but the password is compared exactly: "pw" is not "Pw".
    EXPECT_EQ(run(args({"--user", "BOB", "files"}), {QStringLiteral("LEDGERINE_PASSWORD=pw")}).err,
              QStringLiteral("Invalid password."));
    // With no password in the environment, the one read from standard input is used.
    EXPECT_EQ(run(args({"--user", "BOB", "files"}), {}, "Pw\n").status, 0);

    // A new password from the environment; an empty one removes it.
    EXPECT_EQ(run(args({"user", "passwd", "bob"}), {QStringLiteral("LEDGERINE_PASSWORD=Pw"),
                                                    QStringLiteral("LEDGERINE_NEW_PASSWORD=")})
                  .status,
              0);
    EXPECT_EQ(run(args({"users"})).out, QStringLiteral("User,Password\nAnn,no\nbob,no\n"));
}

TEST_F(CliUsersTest, FilesWithBalancesAndTheNeverWithoutAFileRule) {
    // Ann is the sole user and has no password, so the calls below need no --user.
    ASSERT_EQ(run(args({"user", "add", "Ann"}), {}, "\n").status, 0);
    EXPECT_EQ(
        run(args({"file", "add", "Check, ing", "--date", "2024-01-02", "--begin", "100.5"})).status,
        0);
    // There is no month 13. A date that cannot be read is an argument error, status 2, not a
    // refusal with status 1.
    EXPECT_EQ(run(args({"file", "add", "x", "--date", "2024-13-01"})).status, 2);
    // The name contains a comma, so it is quoted in the CSV output. Amounts are printed with two
    // decimals: 100.5 becomes 100.50.
    EXPECT_EQ(
        run(args({"files"})).out,
        QStringLiteral("File,Date,Beginning,Balance\n\"Check, ing\",2024-01-02,100.50,100.50\n"));

    // The file is found although its name is typed in lower case. Without --yes the dialog's
    // confirmation question becomes the error text and nothing is deleted.
    const Result refused = run(args({"file", "delete", "check, ing"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith(FileText::ConfirmDelete)) << refused.err.toStdString();
    // Confirming does not help when no file has that name.
    EXPECT_EQ(run(args({"file", "delete", "Nothing", "--yes"})).status, 1);
    // This removes the last file, so an "Untitled" one dated today with a zero balance takes its
    // place in the next listing.
    EXPECT_EQ(run(args({"file", "delete", "check, ing", "--yes"})).status, 0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(run(args({"files"})).out,
              u"File,Date,Beginning,Balance\nUntitled," + today + u",0.00,0.00\n");
}

// The import command is the CLI's too: a ".qfx" statement reads as OFX, a type
// without a reader fails with a message.
TEST_F(CliUsersTest, BankDetailsAreCheckedKeptAndShownMasked) {
    ASSERT_EQ(run(args({"user", "add", "Ann"}), {}, "\n").status, 0);
    ASSERT_EQ(run(args({"file", "add", "Operating"})).status, 0);
    // The last two digits of the valid 021000021 are swapped here, which brings the weighted sum
    // from 30 to 24, no longer a multiple of 10.
    const Result wrong = run(args({"file", "bank", "Operating", "--holder", "Ann Smith",
                                   "--routing", "021000012", "--account", "123456789"}));
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, BankNumbers::RoutingRefused);
    const Result set = run(args({"file", "bank", "Operating", "--holder", "Ann Smith",
                                 "--routing", "021000021", "--account", "123456789"}));
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // A later call changes only what it names.
    EXPECT_EQ(run(args({"file", "bank", "Operating", "--bank", "First Bank"})).out,
              QStringLiteral("Holder,Holder Address,Bank,Bank Address,Fractional,Routing,"
                             "Account\nAnn Smith,,First Bank,,,021000021,*****6789\n"));
    // An option that lacks its value is an argument error, not a request to clear the account
    // number.
    EXPECT_EQ(run(args({"file", "bank", "Operating", "--account"})).status, 2);
}

TEST_F(CliUsersTest, ImportReadsQfxAndRefusesTypesWithoutAReader) {
    ASSERT_EQ(run(args({"user", "add", "Ann"}), {}, "\n").status, 0);
    ASSERT_EQ(run(args({"file", "add", "Checking", "--date", "2024-01-02"})).status, 0);
    // The name holds an escaped ampersand, as such statements do; the single STMTTRN block is the
    // one transaction counted below.
    const QByteArray statement = "OFXHEADER:100\n<STMTTRN>\n<DTPOSTED>20240131\n"
                                 "<TRNAMT>-25.00\n<NAME>AT&amp;T\n</STMTTRN>\n";
    // Both files get the same bytes, so the different outcomes can come from nothing but the file
    // type in the name.
    for (const char* name : {"statement.qfx", "statement.xyz"}) {
        QFile f(data.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(statement);
    }
    const Result qfx =
        run(args({"import", data.filePath(QStringLiteral("statement.qfx")).toUtf8().constData(),
                  "--file", "Checking"}));
    EXPECT_EQ(qfx.status, 0) << qfx.err.toStdString();
    EXPECT_EQ(qfx.out, QStringLiteral("Transactions imported: 1\n"));
    const Result xyz =
        run(args({"import", data.filePath(QStringLiteral("statement.xyz")).toUtf8().constData(),
                  "--file", "Checking"}));
    EXPECT_EQ(xyz.status, 1);
    EXPECT_EQ(xyz.err,
              QStringLiteral("\"statement.xyz\" cannot be imported: there is no reader for "
                             "its file type. Files that can be imported: .qif, .ofx, .qfx, "
                             ".ofc, .lrk, .txt, .lr3, .csv."));
}

} // namespace
