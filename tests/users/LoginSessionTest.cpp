/*
 * Tests the rules of logging in without any window: adding, choosing, remembering and deleting
 * users. Prompts are scripted, so a refusal shows as a message in their list and a question takes
 * its answer from a queue. A login takes the position in the list of names and the typed password,
 * and returns the user's id or nothing. The settings file is where one session leaves the last
 * user's name for the next.
 */
#include "users/LoginSession.h"
#include "UsersTestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct LoginSessionTest : ::testing::Test {
    TestDatabase t;
    IniFile settings{t.dir() + QStringLiteral("/ledgerine.ini")};
    ScriptedPrompts prompts;
};

TEST_F(LoginSessionTest, FirstStartMustCreateAndThenChooseAUser) {
    LoginSession login(t.db(), settings, prompts);
    EXPECT_TRUE(login.names().isEmpty());
    // Index -1 means that no user is chosen.
    EXPECT_EQ(login.ok(-1, QString()), std::nullopt);
    EXPECT_EQ(prompts.shown, QStringList{UserText::SelectUser});

    ASSERT_TRUE(login.addUser(QStringLiteral("Ann"), QString()));
    EXPECT_EQ(login.names(), QStringList{QStringLiteral("Ann")});
    // Adding a user neither selects nor remembers it.
    EXPECT_EQ(login.rememberedIndex(), -1);
    EXPECT_FALSE(login.addUser(QStringLiteral("ANN"), QStringLiteral("x")));
    EXPECT_EQ(prompts.shown.last(), UserText::UserExists);
    EXPECT_EQ(t.count(QStringLiteral("user")), 1);
    // Nothing was written before a successful OK.
    EXPECT_FALSE(QFile::exists(settings.path()));

    const auto id = login.ok(0, QString());
    ASSERT_TRUE(id);
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("User"), QString()),
              QStringLiteral("Ann"));
    // A new session finds the name through the settings file, not through the first session.
    EXPECT_EQ(LoginSession(t.db(), settings, prompts).rememberedIndex(), 0);
}

TEST_F(LoginSessionTest, WrongPasswordStaysAndRemembersNothing) {
    t.addUser(QStringLiteral("Ann"));
    t.addUser(QStringLiteral("bob"), QStringLiteral("Pw"));
    // Stored in other letters than "bob" to show that the remembered name is matched without
    // regard to case.
    settings.writeString(QStringLiteral("General"), QStringLiteral("User"), QStringLiteral("BOB"));
    LoginSession login(t.db(), settings, prompts);
    EXPECT_EQ(login.rememberedIndex(), 1);
    // Ann has no password, and typing one is wrong for her too. For bob the case matters: "pw" is
    // refused.
    EXPECT_EQ(login.ok(0, QStringLiteral("Pw")), std::nullopt);
    EXPECT_EQ(login.ok(1, QStringLiteral("pw")), std::nullopt);
    EXPECT_EQ(prompts.shown, (QStringList{UserText::InvalidPassword, UserText::InvalidPassword}));
    // The failed attempts left the remembered name as it was.
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("User"), QString()),
              QStringLiteral("BOB"));
    EXPECT_TRUE(login.ok(1, QStringLiteral("Pw")));
}

TEST_F(LoginSessionTest, SettingsFileThatCannotBeWrittenWarnsAndLogsIn) {
    t.addUser(QStringLiteral("Ann"));
    // A folder where the file should be: every write fails.
    const QString path = t.dir() + QStringLiteral("/blocked.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    IniFile blocked{path};
    LoginSession login(t.db(), blocked, prompts);
    // The login still succeeds; the failed write costs one warning.
    EXPECT_TRUE(login.ok(0, QString()));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].startsWith(QStringLiteral("Cannot write the settings file")))
        << prompts.shown[0].toStdString();
}

TEST_F(LoginSessionTest, DeleteUserAsksAndRefuses) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    const QString bob = t.addUser(QStringLiteral("Bob"));
    // A file with a row in it is what makes Bob impossible to delete.
    t.addRow(t.addFile(bob, QStringLiteral("Full")), {});
    LoginSession login(t.db(), settings, prompts);

    EXPECT_FALSE(login.deleteUser(-1, QString()));
    // Each of the first three attempts fails on a different rule before anything is asked. Just
    // the fourth reaches the question, which is answered with No.
    EXPECT_FALSE(login.deleteUser(0, QStringLiteral("typed")));
    EXPECT_FALSE(login.deleteUser(1, QString()));
    prompts.answers = {Prompts::Button::No};
    EXPECT_FALSE(login.deleteUser(0, QString()));
    EXPECT_EQ(prompts.shown, (QStringList{UserText::NoUserSelected, UserText::InvalidPassword,
                                          UserText::FilesWithData, UserText::ConfirmDelete}));
    EXPECT_EQ(t.count(QStringLiteral("user")), 2);

    // With the same arguments as before, Yes now deletes Ann, and Bob moves up to the first place.
    prompts.answers = {Prompts::Button::Yes};
    EXPECT_TRUE(login.deleteUser(0, QString()));
    EXPECT_EQ(login.names(), QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(countWhere(t, QStringLiteral("user"), QStringLiteral("UserID"), ann), 0);
}

} // namespace
