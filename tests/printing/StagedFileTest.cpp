/*
 * Checks that a staged file collects its bytes under another name in the target's folder and takes
 * the target's name only on place(). The order is open(), write, place(); an object destroyed
 * without being placed leaves the target untouched and no file behind.
 */
#include "printing/report/exporters/StagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QStringList entries(const QTemporaryDir& dir) {
    // Lists hidden entries too, so a leftover temporary file with a leading dot is noticed.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray read(const QString& file) {
    QFile f(file);
    // The marker text tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Writes bytes through a staged file; whether it was placed.
bool place(const QString& target, const QByteArray& bytes) {
    StagedFile staged(target);
    if (!staged.open())
        return false;
    staged.file().write(bytes);
    return staged.place();
}

TEST(StagedFile, TakesTheTargetsNameOnlyWhenPlaced) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(place(target, "first"));
    // The usual permissions of a new file, not the temporary file's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask() can only be read by setting it, hence the second call above to restore it. With a
    // mask of 022 the expected mode is 0644.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // Written beside the target, which keeps its contents meanwhile.
    {
        // The inner scope destroys the staged file unplaced before the folder is listed.
        StagedFile staged(target);
        ASSERT_TRUE(staged.open());
        EXPECT_EQ(QFileInfo(staged.fileName()).absolutePath(), QFileInfo(target).absolutePath());
        staged.file().write("unfinished");
        EXPECT_EQ(read(target), QByteArray("first"));
    }
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("out.txt")}) << "abandoned, it is gone";
    EXPECT_EQ(read(target), QByteArray("first"));

    ASSERT_TRUE(place(target, "second"));
    EXPECT_EQ(read(target), QByteArray("second"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("out.txt")});
}

TEST(StagedFile, FailuresSayWhyAndLeaveNothingBehind) {
    QTemporaryDir dir;
    StagedFile missing(dir.filePath(QStringLiteral("missing/out.txt")));
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(missing.errorString().isEmpty());

    // A folder under the target's name is found only on placing.
    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    {
        StagedFile staged(taken);
        // Opening succeeds because the bytes go under another name; only placing meets the folder.
        ASSERT_TRUE(staged.open());
        staged.file().write("data");
        EXPECT_FALSE(staged.place());
        EXPECT_FALSE(staged.errorString().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(taken).isDir());
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("taken")});
}

} // namespace
