// The command line's backup, restore and its undo, run as a user would.
#include "CliRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test gets a temporary folder of its own, and `data` is a path inside it that nothing here
// creates. The members are built in the order they are declared, so `root` must stay above `data`
// and `data` above `run`.
class CliRestoreTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString data = root.filePath(QStringLiteral("data"));
    CliRun run{data};

    void SetUp() override {
        // A skip in SetUp ends the test before its body runs, so a build without the command line
        // tool reports skipped tests and not failed ones.
        if (!CliRun(data).available())
            GTEST_SKIP() << "ledgerine-cli is not built";
    }
    // Gives the whole file as bytes, so that two states are compared exactly and not just by their
    // rows. A file that cannot be opened gives an empty array.
    QByteArray database() const {
        QFile f(QDir(data).filePath(QStringLiteral("ledgerine.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Date and amount are fixed, so transactions differ only by payee. A failed ASSERT leaves only
    // this helper: the test is marked as failed but its body goes on.
    void add(const char* payee) {
        ASSERT_EQ(run({QStringLiteral("add"), QStringLiteral("--file"), QStringLiteral("Checking"),
                       QStringLiteral("--date"), QStringLiteral("2024-01-02"),
                       QStringLiteral("--payee"), QString::fromLatin1(payee),
                       QStringLiteral("--amount"), QStringLiteral("1")})
                      .status,
                  0);
    }
};

// Two snapshots carry this test: `old` is the database as it was archived, `later` has one more
// transaction. The restore must bring back `old` and the undo `later`, both byte for byte.
TEST_F(CliRestoreTest, UndoAfterARestoreGivesBackThePreviousDatabaseWhole) {
    ASSERT_EQ(run({QStringLiteral("init")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("Ann")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("file"), QStringLiteral("add"), QStringLiteral("Checking")}).status, 0);
    add("Before the backup");
    const QString archive = root.filePath(QStringLiteral("b.001"));
    const CliRun::Result backup = run({QStringLiteral("backup"), archive});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.startsWith(QStringLiteral("The backup was written to %1 (").arg(archive)))
        << backup.out.toStdString();
    // Read after the backup and before the next add, so these are the bytes the archive has to
    // give back.
    const QByteArray old = database();
    add("Entered after the backup");
    const QByteArray later = database();

    // The automatic backup before it cannot be written (its folder's name is
    // taken by a file): that is told, and the restore goes on.
    {
        // Opening for writing creates an empty file under the name the folder needs. The block
        // closes it again before the restore runs.
        QFile blocker(QDir(data).filePath(QStringLiteral("backups")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString kept = QDir(data).filePath(QStringLiteral("ledgerine.dat.before-restore"));
    const CliRun::Result restored = run({QStringLiteral("restore"), archive, QStringLiteral("--yes")});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    // The whole error text is compared, so a second message would fail here too. The exit status
    // above is still 0, as a failed automatic backup is only told.
    EXPECT_EQ(restored.err, QStringLiteral("The automatic backup (restore) could not be written: "
                                           "Cannot write to archive"));
    EXPECT_TRUE(restored.out.contains(kept)) << restored.out.toStdString();
    EXPECT_EQ(database(), old);

    // The undo is given no archive. It has to find the replaced database by itself, and the
    // earlier output named the kept file.
    const CliRun::Result undone =
        run({QStringLiteral("restore"), QStringLiteral("--undo"), QStringLiteral("--yes")});
    ASSERT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(database(), later);
    const CliRun::Result rows = run({QStringLiteral("register"), QStringLiteral("--file"),
                                     QStringLiteral("Checking")});
    EXPECT_TRUE(rows.out.contains(QStringLiteral("Entered after the backup"))) << rows.out.toStdString();

    // Without --yes from a pipe, and with both an archive and --undo: nothing changes.
    EXPECT_EQ(run({QStringLiteral("restore"), QStringLiteral("--undo")}).status, 1);
    // The two refusals differ in status: an unconfirmed undo ends with 1, a contradictory command
    // line with 2.
    EXPECT_EQ(run({QStringLiteral("restore"), archive, QStringLiteral("--undo")}).status, 2);
    EXPECT_EQ(database(), later);
}

// The list is numbered from the newest backup, so a number is good only until the next backup is
// taken. Here 1 first means the scheduled backup and later the one made by the restore itself.
TEST_F(CliRestoreTest, AutomaticBackupsListedRestoredAndTakenBeforeRestoreAndRepair) {
    ASSERT_EQ(run({QStringLiteral("init")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("Ann")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("file"), QStringLiteral("add"), QStringLiteral("Checking")}).status, 0);
    add("First");
    const CliRun::Result scheduled = run({QStringLiteral("backup"), QStringLiteral("--auto")});
    ASSERT_EQ(scheduled.status, 0) << scheduled.err.toStdString();
    // Nothing is entered between the backup and this read, so restoring the scheduled backup must
    // give exactly these bytes.
    const QByteArray atBackup = database();
    add("Second");
    const QByteArray later = database();

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QStringList lines = run({QStringLiteral("backups"), QStringLiteral("list")}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // A line starts with its number, two spaces and the ISO date. The reason stands further on,
    // with two spaces on each side.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1  ") + today)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  scheduled  "))) << lines[0].toStdString();

    // Restoring number 1 takes an automatic backup of the data first.
    const CliRun::Result restored = run({QStringLiteral("restore"), QStringLiteral("--auto"),
                                         QStringLiteral("1"), QStringLiteral("--yes")});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(database(), atBackup);
    lines = run({QStringLiteral("backups"), QStringLiteral("list")}).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The restore's own backup is the newest and takes number 1, which moves the scheduled one to
    // number 2.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  restore  "))) << lines[0].toStdString();
    // That backup holds the data just before the restore.
    ASSERT_EQ(run({QStringLiteral("restore"), QStringLiteral("--auto"), QStringLiteral("1"),
                   QStringLiteral("--yes")})
                  .status,
              0);
    EXPECT_EQ(database(), later);

    ASSERT_EQ(run({QStringLiteral("repair")}).status, 0);
    lines = run({QStringLiteral("backups"), QStringLiteral("list")}).out.split(u'\n', Qt::SkipEmptyParts);
    // Scheduled, restore and repair make three. The second restore may add another, so only the
    // lower bound is checked, and the newest line must be the repair's.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("  repair  "))) << lines[0].toStdString();

    // A number beyond the end of the list is an ordinary failure with status 1.
    const CliRun::Result missing = run({QStringLiteral("restore"), QStringLiteral("--auto"),
                                        QStringLiteral("99"), QStringLiteral("--yes")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(run({QStringLiteral("backups"), QStringLiteral("prune")}).status, 0);
}

} // namespace
