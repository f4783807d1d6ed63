/*
 * Checks the rules for users against a test database: which entries are accepted, how names are
 * compared, how passwords are stored and replaced, and what deleting a user removes. Changes go
 * through UserStore or UserSettingsEdit, while rawPassword and the row counts read the tables
 * directly, so that what is stored is checked apart from what the store reports. Users added with
 * t.addUser keep their password in clear, unlike those added through the store.
 */
#include "users/UserStore.h"
#include "UsersTestSupport.h"
#include "users/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// The store works on the database of t, so t has to be declared first.
struct UserStoreTest : ::testing::Test {
    TestDatabase t;
    UserStore store{t.db()};
};

TEST_F(UserStoreTest, EntryChecksOfTheUserDialog) {
    // An empty refusal means the entry is accepted. A name of spaces alone is blank, yet " Bob"
    // passes with its leading space, and "Secret" against "secret" shows that the retype is
    // compared with case.
    struct Case {
        const char* name;
        const char* password;
        const char* retype;
        QString refusal;
    } cases[] = {
        {"", "", "", UserText::BlankUser},
        {"   ", "a", "a", UserText::BlankUser},
        {"Bob", "a", "b", UserText::PasswordsDiffer},
        {"Bob", "Secret", "secret", UserText::PasswordsDiffer},
        {"Bob", "", "x", UserText::PasswordsDiffer},
        {"Bob", "", "", QString()},
        {" Bob", "pw", "pw", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserStore::checkEntry(QString::fromUtf8(c.name), QString::fromUtf8(c.password),
                                        QString::fromUtf8(c.retype)),
                  c.refusal)
            << c.name << '/' << c.password << '/' << c.retype;
}

TEST_F(UserStoreTest, NamesAreUniqueIgnoringCaseAndKeptAsTyped) {
    ASSERT_FALSE(store.addUser(QStringLiteral("Éric"), QString()).userId.isEmpty());
    ASSERT_FALSE(store.addUser(QStringLiteral("bob"), QString()).userId.isEmpty());
    // "éRIC" against "Éric" needs case folding beyond ASCII; a comparison that folds only A to Z
    // would let it through.
    for (const char* dup : {"éRIC", "BOB", "Bob"}) {
        const auto r = store.addUser(QString::fromUtf8(dup), QStringLiteral("x"));
        EXPECT_TRUE(r.userId.isEmpty()) << dup;
        EXPECT_EQ(r.error, UserText::UserExists);
    }
    // Only case is ignored, not spaces: " Bob" is a different name from "bob" and is stored with
    // its space.
    const auto blank = store.addUser(QStringLiteral(" Bob"), QString());
    ASSERT_TRUE(blank.error.isEmpty());
    EXPECT_EQ(store.user(blank.userId)->name, QStringLiteral(" Bob"));
    EXPECT_EQ(t.count(QStringLiteral("user")), 3);

    // Éric was added first but is listed last, so users() sorts by name and does not follow the
    // order of adding.
    QStringList names;
    for (const UserRecord& u : store.users())
        names << u.name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(" Bob"), QStringLiteral("bob"), QStringLiteral("Éric")}));
}

TEST_F(UserStoreTest, NameLongerThanItsColumnIsComparedAsStored) {
    // The second name has 31 characters. Cut to the 30 that are stored, it equals the first, so it
    // has to be refused although the typed texts differ.
    const QString thirty(30, u'a');
    ASSERT_TRUE(store.addUser(thirty, QString()).error.isEmpty());
    EXPECT_EQ(store.addUser(thirty + QStringLiteral("A"), QString()).error, UserText::UserExists);
}

TEST_F(UserStoreTest, PasswordsAreStoredHashedAndCompareWithCase) {
    const QString withPw = store.addUser(QStringLiteral("Ann"), QStringLiteral("Secret")).userId;
    const QString without = store.addUser(QStringLiteral("Bob"), QString()).userId;
    EXPECT_TRUE(PasswordHash::isStoredForm(rawPassword(t, withPw)));
    EXPECT_TRUE(store.user(withPw)->hasPassword);
    EXPECT_FALSE(store.user(without)->hasPassword);

    // An empty password matches a user who has none, but not an unknown identifier: "NoSuchId" is
    // refused with the same empty text that lets Bob in.
    struct Case {
        QString userId;
        const char* typed;
        bool ok;
    } cases[] = {
        {withPw, "Secret", true}, {withPw, "secret", false},
        {withPw, "", false},      {without, "", true},
        {without, "x", false},    {QStringLiteral("NoSuchId"), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.CheckPassword(c.userId, QString::fromUtf8(c.typed)), c.ok) << c.typed;
}

TEST_F(UserStoreTest, ClearPasswordOfAnEarlierDatabaseIsReplacedWhenMatched) {
    // t.addUser writes the password unhashed, which gives the row of an earlier database.
    const QString id = t.addUser(QStringLiteral("Old"), QStringLiteral("OldPass"));
    EXPECT_FALSE(store.CheckPassword(id, QStringLiteral("oldpass")));
    EXPECT_EQ(rawPassword(t, id), QStringLiteral("OldPass")); // a refusal changes nothing

    EXPECT_TRUE(store.CheckPassword(id, QStringLiteral("OldPass")));
    const QString stored = rawPassword(t, id);
    EXPECT_TRUE(PasswordHash::isStoredForm(stored));
    EXPECT_TRUE(store.CheckPassword(id, QStringLiteral("OldPass")));
    // Each hash has a salt of its own, so hashing again would change the text. The same text shows
    // that a password already hashed is left alone.
    EXPECT_EQ(rawPassword(t, id), stored);
}

TEST_F(UserStoreTest, OnlyASingleUserWithoutPasswordSkipsTheLogin) {
    EXPECT_FALSE(store.autoLoginUser());
    const QString ann = t.addUser(QStringLiteral("Ann"));
    ASSERT_TRUE(store.autoLoginUser());
    EXPECT_EQ(store.autoLoginUser()->userId, ann);

    // The same single user loses the automatic login with a password and gets it back once an
    // empty one is set, so the answer follows the current row.
    store.setPassword(ann, QStringLiteral("pw"));
    EXPECT_FALSE(store.autoLoginUser());
    store.setPassword(ann, QString());
    EXPECT_TRUE(store.autoLoginUser());
    EXPECT_TRUE(rawPassword(t, ann).isEmpty());

    t.addUser(QStringLiteral("Bob"));
    EXPECT_FALSE(store.autoLoginUser());
}

TEST_F(UserStoreTest, DeletingNeedsThePasswordAndEmptyFiles) {
    const QString ann = store.addUser(QStringLiteral("Ann"), QStringLiteral("pw")).userId;
    const QString bob = store.addUser(QStringLiteral("Bob"), QString()).userId;
    const QString annFile = t.addFile(ann, QStringLiteral("Checking"));
    const QString bobFile = t.addFile(bob, QStringLiteral("Bob's"));
    // One register row is enough to make Bob's file count as holding data. Ann's file stays empty
    // and does not stand in the way.
    t.addRow(bobFile, {});

    EXPECT_EQ(store.deleteRefusal(ann, QString()), UserText::InvalidPassword);
    EXPECT_EQ(store.deleteRefusal(ann, QStringLiteral("PW")), UserText::InvalidPassword);
    // The password is checked before the files: Bob's file has data, but a wrong password is what
    // gets reported.
    EXPECT_EQ(store.deleteRefusal(bob, QStringLiteral("x")), UserText::InvalidPassword);
    EXPECT_EQ(store.deleteRefusal(bob, QString()), UserText::FilesWithData);
    EXPECT_EQ(store.deleteRefusal(ann, QStringLiteral("pw")), QString());
    // deleteRefusal only answers; even its empty result for Ann has deleted nobody.
    EXPECT_EQ(t.count(QStringLiteral("user")), 2);

    addReoccur(t, ann, annFile);
    // An item without a file can be found only by its UserID, so a deletion that went by Ann's
    // files would leave it behind.
    addReoccur(t, ann, QString());
    addDue(t, ann, annFile);
    addReoccur(t, bob, bobFile);
    addDue(t, bob, bobFile);
    store.deleteUser(ann);

    EXPECT_FALSE(store.user(ann));
    EXPECT_EQ(countWhere(t, QStringLiteral("file"), QStringLiteral("UserID"), ann), 0);
    EXPECT_EQ(countWhere(t, QStringLiteral("reoccur"), QStringLiteral("UserID"), ann), 0);
    EXPECT_EQ(countWhere(t, QStringLiteral("due"), QStringLiteral("UserID"), ann), 0);
    // Bob's rows stay.
    EXPECT_EQ(t.count(QStringLiteral("file")), 1);
    EXPECT_EQ(t.count(QStringLiteral("register")), 1);
    EXPECT_EQ(t.count(QStringLiteral("reoccur")), 1);
    EXPECT_EQ(t.count(QStringLiteral("due")), 1);
}

TEST_F(UserStoreTest, UserSettingsKeepChangeOrRemoveThePassword) {
    const QString ann = store.addUser(QStringLiteral("Ann"), QStringLiteral("old")).userId;
    const QString before = rawPassword(t, ann);

    UserSettingsEdit keep(t.db(), ann);
    EXPECT_EQ(keep.userName(), QStringLiteral("Ann"));
    const QString placeholder = keep.initialText();
    ASSERT_FALSE(placeholder.isEmpty());
    EXPECT_FALSE(before.contains(placeholder));
    // The placeholder is new for each edit, so it has to be compared with the text of the same
    // object.
    EXPECT_NE(placeholder, UserSettingsEdit(t.db(), ann).initialText());
    // The placeholder left in both fields means no change, so it must not be stored as a new
    // password.
    EXPECT_EQ(keep.ok(placeholder, placeholder), QString());
    EXPECT_EQ(rawPassword(t, ann), before);

    UserSettingsEdit change(t.db(), ann);
    // A new password with the placeholder still in the retype field is a mismatch, not a request
    // to keep the old one.
    EXPECT_EQ(change.ok(QStringLiteral("new"), change.initialText()), UserText::PasswordsDiffer);
    EXPECT_EQ(rawPassword(t, ann), before);
    EXPECT_EQ(change.ok(QStringLiteral("new"), QStringLiteral("new")), QString());
    EXPECT_TRUE(store.CheckPassword(ann, QStringLiteral("new")));

    UserSettingsEdit remove(t.db(), ann);
    EXPECT_EQ(remove.ok(QString(), QString()), QString());
    EXPECT_FALSE(store.user(ann)->hasPassword);
    EXPECT_TRUE(store.autoLoginUser());
    // Without a password the fields start empty, so confirming them untouched leaves the user
    // without one.
    EXPECT_TRUE(UserSettingsEdit(t.db(), ann).initialText().isEmpty());
}

} // namespace
