/*
 * Copies a sound database file, changes one byte in a chosen page and expects the check to report
 * a problem. The unchanged copy is checked first and must give an empty text, so a later report
 * can only come from the changed byte.
 */
#include "TestDatabase.h"
#include "maintenance/DatabaseCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A changed byte in any page of the file is reported, the last page included:
// the copy that checks the pages reads that one last.
TEST(DatabaseCheck, DamageInTheFirstMiddleOrLastPageIsReported) {
    QString path;
    QByteArray sound;
    {
        TestDatabase t;
        path = Database::filePath(t.dir());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
    }
    constexpr qsizetype PageSize = 4096;
    ASSERT_EQ(sound.size() % PageSize, 0);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("ledgerine.dat"));
    const auto check = [&](const QByteArray& bytes) {
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("not written");
        f.write(bytes);
        f.close();
        return DatabaseCheck::problems(copy, QString::fromLatin1(TestDatabase::Password));
    };
    EXPECT_EQ(check(sound), QString());
    const qsizetype pages = sound.size() / PageSize;
    // With 10 pages this takes pages 0, 5 and 9. In page 5 the changed byte is at 5 * 4096 + 1401
    // = 21881. XOR with a mask that is not zero changes the byte whatever it held.
    for (qsizetype page : {qsizetype(0), pages / 2, pages - 1}) {
        QByteArray damaged = sound;
        damaged[page * PageSize + 1401] = static_cast<char>(damaged[page * PageSize + 1401] ^ 0x5a);
        EXPECT_NE(check(damaged), QString()) << "page " << page + 1 << " of " << pages;
    }
}
