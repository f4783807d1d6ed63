// The command line's backup, restore and its undo, run as a user would.
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CliRestoreTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString data = root.filePath(QStringLiteral("data"));
    CliRun run{data};

    void SetUp() override {
        if (!CliRun(data).available())
            GTEST_SKIP() << "ledgerine-cli is not built";
    }
    QByteArray database() const {
        QFile f(QDir(data).filePath(QStringLiteral("ledgerine.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void add(const char* payee) {
        ASSERT_EQ(run({QStringLiteral("add"), QStringLiteral("--file"), QStringLiteral("Checking"),
                       QStringLiteral("--date"), QStringLiteral("2024-01-02"),
                       QStringLiteral("--payee"), QString::fromLatin1(payee),
                       QStringLiteral("--amount"), QStringLiteral("1")})
                      .status,
                  0);
    }
};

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
    const QByteArray old = database();
    add("Entered after the backup");
    const QByteArray later = database();

    const QString kept = QDir(data).filePath(QStringLiteral("ledgerine.dat.before-restore"));
    const CliRun::Result restored = run({QStringLiteral("restore"), archive, QStringLiteral("--yes")});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(kept)) << restored.out.toStdString();
    EXPECT_EQ(database(), old);

    const CliRun::Result undone =
        run({QStringLiteral("restore"), QStringLiteral("--undo"), QStringLiteral("--yes")});
    ASSERT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(database(), later);
    const CliRun::Result rows = run({QStringLiteral("register"), QStringLiteral("--file"),
                                     QStringLiteral("Checking")});
    EXPECT_TRUE(rows.out.contains(QStringLiteral("Entered after the backup"))) << rows.out.toStdString();

    // Without --yes from a pipe, and with both an archive and --undo: nothing changes.
    EXPECT_EQ(run({QStringLiteral("restore"), QStringLiteral("--undo")}).status, 1);
    EXPECT_EQ(run({QStringLiteral("restore"), archive, QStringLiteral("--undo")}).status, 2);
    EXPECT_EQ(database(), later);
}

} // namespace
