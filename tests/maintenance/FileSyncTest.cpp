// Replacing the database file by a rebuilt or restored one: the old file stays
// under the kept name; a failed replacement leaves the old file in place.
#include "maintenance/FileSync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FileSync, ReplaceKeepsTheOldFileAndNeverLeavesTheNameEmpty) {
    struct Case {
        const char* what;
        bool oldExists;
        bool staleKeep;   // a kept file of an earlier run
        bool newExists;   // false: the replacement is missing
    };
    const Case cases[] = {
        {"replace", true, false, true},
        {"replace over an earlier kept file", true, true, true},
        {"first file", false, false, true},
        {"replacement missing", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ledgerine.dat"));
        const QString from = dir.filePath(QStringLiteral("ledgerine.dat.repair"));
        const QString keep = dir.filePath(QStringLiteral("ledgerine.dat.before-repair"));
        if (c.oldExists)
            put(target, "old");
        if (c.staleKeep)
            put(keep, "stale");
        if (c.newExists)
            put(from, "new");
        const bool ok = FileSync::replaceKeepingOld(from, target, keep);

        EXPECT_EQ(ok, c.newExists);
        EXPECT_EQ(contents(target), c.newExists ? QByteArray("new")
                                    : c.oldExists ? QByteArray("old") : QByteArray("(none)"));
        EXPECT_FALSE(QFile::exists(from));
        if (ok && c.oldExists) {
            EXPECT_EQ(contents(keep), QByteArray("old"));
        } else {
            EXPECT_FALSE(QFile::exists(keep));
        }
    }
}

} // namespace
