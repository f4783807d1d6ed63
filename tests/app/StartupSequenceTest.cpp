/*
 * Checks the decisions made between opening the database and showing a register: whether a login
 * is needed, which file is preselected, and what is created when the first file dialog is
 * cancelled. The tests fill a TestDatabase with users and files and query it again after each
 * change, so the order of the steps within a test matters.
 */
#include "app/StartupSequence.h"

#include "TestDatabase.h"
#include "engine/Database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace StartupSequence;

TEST(StartupSequence, OnlyASingleUserWithoutPasswordSkipsTheLogin) {
    {
        TestDatabase t;
        EXPECT_TRUE(userWithoutLogin(t.db()).isEmpty()) << "no user at all";
        const QString id = t.addUser(u"Alice"_s);
        EXPECT_EQ(userWithoutLogin(t.db()), id);
        EXPECT_EQ(userName(t.db(), id), u"Alice"_s);
        t.addUser(u"Bob"_s);
        EXPECT_TRUE(userWithoutLogin(t.db()).isEmpty()) << "two users";
    }
    {
        TestDatabase t;
        t.addUser(u"Alice"_s, u"secret"_s);
        EXPECT_TRUE(userWithoutLogin(t.db()).isEmpty()) << "one user with a password";
    }
}

TEST(StartupSequence, FirstFileInIndexOrderAndRememberedFile) {
    TestDatabase t;
    const QString alice = t.addUser(u"Alice"_s);
    const QString bob = t.addUser(u"Bob"_s);
    EXPECT_FALSE(fileChoice(t.db(), alice).hasFiles());

    // Zeta is added first and so gets the lower identifier, although Alpha would come first by
    // name.
    const QString first = t.addFile(alice, u"Zeta"_s);
    const QString second = t.addFile(alice, u"Alpha"_s);
    const QString bobs = t.addFile(bob, u"Bob's"_s);
    FileChoice c = fileChoice(t.db(), alice);
    // Index order is by identifier, not by name.
    EXPECT_EQ(c.firstFileId, first);
    EXPECT_TRUE(c.rememberedFileId.isEmpty());
    EXPECT_EQ(c.preselected(), first);

    rememberFile(t.db(), alice, second);
    c = fileChoice(t.db(), alice);
    EXPECT_EQ(c.firstFileId, first);
    EXPECT_EQ(c.preselected(), second);

    // A remembered file of somebody else is not offered.
    rememberFile(t.db(), alice, bobs);
    // Bob's file has replaced Alpha as the remembered one, so the choice falls back to Alice's
    // first file, not to her earlier choice.
    EXPECT_EQ(fileChoice(t.db(), alice).preselected(), first);
}

TEST(StartupSequence, UntitledFileOfACancelledFirstFileDialog) {
    TestDatabase t;
    const QString alice = t.addUser(u"Alice"_s);
    const QString id = addUntitledFile(t.db(), alice, QDate(2025, 3, 4));
    Statement s = t.db().prepare(
        u"SELECT FileName, FileDate, BeginBal, UserID FROM file WHERE FileID = ?1"_s);
    s.bind(1, id);
    // Stops here if no row was stored, since the columns below can be read only from a row.
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), u"Untitled"_s);
    EXPECT_EQ(s.date(1), QDate(2025, 3, 4));
    EXPECT_EQ(moneyAt(s, 2), Money());
    EXPECT_EQ(s.text(3), alice);
    EXPECT_EQ(fileChoice(t.db(), alice).firstFileId, id);
}
