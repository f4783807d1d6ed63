/*
 * Tests the login window and the user dialog through scripted clicks, then checks the returned
 * user id, the prompts, the settings file and the stored passwords. Scripts wait in a queue for
 * the windows to open, and a window without one is closed as cancelled. Two ways of adding users
 * matter here: the test database writes the password in clear, as an earlier database has it,
 * while the user store writes its stored form. The last test reads the raw database pages to see
 * that a login replaces the clear text.
 */
#include "WindowFixture.h"
#include "users/PasswordHash.h"
#include "users/UserStore.h"
#include "users/ui/TfrmLogin.h"
#include "users/ui/TfrmUser.h"

#include <QAction>
#include <QFile>
#include <sqlcipher/sqlite3.h>

namespace {

using LoginWindowTest = WindowFixture;

TEST_F(LoginWindowTest, FirstStartCreatesTheFirstUserWhoMustThenBeChosen) {
    scripts.push_back([this](QDialog& d) {
        QComboBox* users = combo(d, "cboUser");
        EXPECT_EQ(users->count(), 0);
        click(d, "OkBtn");
        EXPECT_EQ(prompts.shown, QStringList{UserText::SelectUser});

        QAction* f2 = d.findChild<QAction*>(QStringLiteral("actAddUser"));
        EXPECT_EQ(f2->shortcut(), QKeySequence(Qt::Key_F2));
        // Queued before the action is triggered, since the user dialog runs to its end inside
        // trigger().
        scripts.push_back(
            enterUser(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("pw")));
        f2->trigger();
        EXPECT_EQ(users->count(), 1);
        // The new user is in the list but not selected, so the next OK is refused in the same way
        // as with an empty list.
        EXPECT_EQ(users->currentIndex(), -1);
        click(d, "OkBtn");
        EXPECT_EQ(prompts.shown.last(), UserText::SelectUser);

        users->setCurrentIndex(0);
        click(d, "OkBtn");
        // Choosing a user with a password and typing nothing is a wrong password, not a missing
        // choice.
        EXPECT_EQ(prompts.shown.last(), UserText::InvalidPassword);
        type(d, "edtPassword", QStringLiteral("pw"));
        click(d, "OkBtn");
        return false;
    });
    const std::optional<QString> id = TfrmLogin::run(ui, t.db(), nullptr);
    ASSERT_TRUE(id);
    // The login window stayed open through all the refusals: it is listed once, with the user
    // dialog after it.
    EXPECT_EQ(shownWindows, (QStringList{QStringLiteral("TfrmLogin"), QStringLiteral("TfrmUser")}));
    EXPECT_EQ(UserStore(t.db()).user(*id)->name, QStringLiteral("Ann"));
    EXPECT_TRUE(PasswordHash::isStoredForm(rawPassword(t, *id)));
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("User"), QString()),
              QStringLiteral("Ann"));
}

TEST_F(LoginWindowTest, CancelEndsWithoutWritingAnything) {
    t.addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    // The button and the Esc key must come to the same result; Esc rejects the dialog directly.
    for (const char* how : {"CancelBtn", "Esc"}) {
        scripts.push_back([how](QDialog& d) {
            if (QLatin1String(how) == QLatin1String("Esc"))
                d.reject();
            else
                click(d, how);
            return true;
        });
        EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), std::nullopt) << how;
    }
    EXPECT_FALSE(QFile::exists(settings.path()));
    EXPECT_EQ(t.count(QStringLiteral("user")), 1);
    // No "Untitled" file is made for a user who did not log in.
    EXPECT_EQ(t.count(QStringLiteral("file")), 0);
}

TEST_F(LoginWindowTest, OnlyUserWithoutPasswordGoesStraightIn) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    // With one user and no password there is nothing to choose or type, so no window opens.
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), ann);
    EXPECT_TRUE(shownWindows.isEmpty());

    t.addUser(QStringLiteral("Bob"));
    // A second user makes a choice necessary. Nothing is queued for the window, so it is cancelled
    // and returns no id.
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), std::nullopt);
    EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TfrmLogin")});
}

TEST_F(LoginWindowTest, LastUserIsPreselectedAndUserDialogRefusalsKeepItOpen) {
    t.addUser(QStringLiteral("Ann"));
    const QString bob = t.addUser(QStringLiteral("Bob"));
    settings.writeString(QStringLiteral("General"), QStringLiteral("User"), QStringLiteral("bob"));
    scripts.push_back([this](QDialog& d) {
        EXPECT_EQ(combo(d, "cboUser")->currentText(), QStringLiteral("Bob"));
        scripts.push_back([this](QDialog& u) {
            // An empty name is the first thing refused.
            click(u, "OkBtn");
            type(u, "edtUser", QStringLiteral("ann"));
            type(u, "edtPassword", QStringLiteral("a"));
            // "ann" is taken and the retyped password is missing as well. The passwords are
            // checked first, so the duplicate is reported only once they agree.
            click(u, "OkBtn");
            EXPECT_EQ(u.result(), -1); // still open
            type(u, "edtRetype", QStringLiteral("a"));
            click(u, "OkBtn");
            return false;
        });
        click(d, "btnAddUser");
        // Bob is still selected after the cancelled user dialog, and he has no password, so OK
        // logs in at once.
        click(d, "OkBtn");
        return false;
    });
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), bob);
    EXPECT_EQ(prompts.shown,
              (QStringList{UserText::BlankUser, UserText::PasswordsDiffer, UserText::UserExists}));
    EXPECT_EQ(t.count(QStringLiteral("user")), 2);
}

TEST_F(LoginWindowTest, DeleteUserFromTheContextMenu) {
    t.addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    t.addUser(QStringLiteral("Bob"));
    prompts.answers = {Prompts::Button::Yes};
    scripts.push_back([](QDialog& d) {
        QComboBox* users = combo(d, "cboUser");
        users->setCurrentIndex(0);
        // Deleting a user needs that user's password, just as logging in does.
        type(d, "edtPassword", QStringLiteral("pw"));
        users->findChild<QAction*>(QStringLiteral("DeleteUser1"))->trigger();
        EXPECT_EQ(users->count(), 1);
        // The selection does not move on to Bob when Ann is gone.
        EXPECT_EQ(users->currentIndex(), -1);
        return false;
    });
    TfrmLogin::run(ui, t.db(), nullptr);
    EXPECT_EQ(prompts.shown, QStringList{UserText::ConfirmDelete});
    EXPECT_EQ(t.count(QStringLiteral("user")), 1);
}

TEST_F(LoginWindowTest, UserSettingsKeepsOrRemovesThePassword) {
    // Added through the store rather than the test database, so the password is already in its
    // stored form and can be compared before and after.
    const QString ann =
        UserStore(t.db()).addUser(QStringLiteral("Ann"), QStringLiteral("pw")).userId;
    const QString before = rawPassword(t, ann);
    scripts.push_back([](QDialog& d) {
        QLineEdit* name = d.findChild<QLineEdit*>(QStringLiteral("edtUser"));
        EXPECT_EQ(name->text(), QStringLiteral("Ann"));
        EXPECT_FALSE(name->isEnabled());
        // The field is filled to show that a password exists. OK with the field untouched must
        // keep the stored value exactly as it is.
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->text().isEmpty());
        click(d, "OkBtn");
        return false;
    });
    EXPECT_TRUE(TfrmUser::runUserSettings(ui, t.db(), ann, nullptr));
    EXPECT_EQ(rawPassword(t, ann), before);

    scripts.push_back([](QDialog& d) {
        // Both fields have to be emptied, since they must agree; an empty pair removes the
        // password.
        type(d, "edtPassword", QString());
        type(d, "edtRetype", QString());
        click(d, "OkBtn");
        return false;
    });
    EXPECT_TRUE(TfrmUser::runUserSettings(ui, t.db(), ann, nullptr));
    EXPECT_FALSE(UserStore(t.db()).user(ann)->hasPassword);
    // Without a password the sole user goes straight in again, and no script is needed.
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), ann);
}

// The database as its pages read once decrypted, free space included.
QByteArray plainPages(const TestDatabase& t) {
    const QString copy = t.dir() + QStringLiteral("/plain-copy.db");
    // A copy left by an earlier call in the same test would otherwise be opened and reused.
    QFile::remove(copy);
    sqlite3* plain = nullptr;
    EXPECT_EQ(sqlite3_open(copy.toUtf8().constData(), &plain), SQLITE_OK);
    // A backup copies whole pages, so it also carries deleted content that a query would no longer
    // return.
    sqlite3_backup* b = sqlite3_backup_init(plain, "main", t.db().handle(), "main");
    // EXPECT and an if are used because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_NE(b, nullptr);
    if (b) {
        // The count -1 copies all pages in one step, which must therefore end with DONE.
        EXPECT_EQ(sqlite3_backup_step(b, -1), SQLITE_DONE);
        // The backup has to be finished before its connection can be closed, and the file is read
        // after that.
        sqlite3_backup_finish(b);
    }
    sqlite3_close(plain);
    QFile f(copy);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST_F(LoginWindowTest, ClearPasswordOfAnEarlierDatabaseLeavesNoTraceAfterLogin) {
    const QByteArray clear = "Old-Clear-Secret";
    const QString ann = t.addUser(QStringLiteral("Ann"), QString::fromLatin1(clear));
    t.addUser(QStringLiteral("Bob"));
    ASSERT_TRUE(plainPages(t).contains(clear)); // the check can see it

    scripts.push_back([&clear](QDialog& d) {
        combo(d, "cboUser")->setCurrentIndex(0);
        type(d, "edtPassword", QString::fromLatin1(clear));
        click(d, "OkBtn");
        return false;
    });
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), ann);
    EXPECT_TRUE(PasswordHash::isStoredForm(rawPassword(t, ann)));
    // Rewriting the row alone would not be enough here: the old text must be gone from free space
    // as well.
    EXPECT_FALSE(plainPages(t).contains(clear));
    QFile ini(settings.path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(clear));

    // And it still logs in, now against the stored form.
    scripts.push_back([&clear](QDialog& d) {
        // Ann is not chosen this time; the first login remembered her, so she is preselected.
        type(d, "edtPassword", QString::fromLatin1(clear));
        click(d, "OkBtn");
        return false;
    });
    EXPECT_EQ(TfrmLogin::run(ui, t.db(), nullptr), ann);
}

} // namespace
