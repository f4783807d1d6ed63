/*
 * Keeps the user table: finding, adding and deleting users, and checking and changing their
 * passwords. A stored password is either absent, in clear or hashed, and CheckPassword() handles
 * all three, replacing a clear one with its hash after the first match. Changes made of several
 * statements run in a transaction, and some of these contain others, as when addUser() calls
 * setPassword(). UserSettingsEdit sits on top and lets a dialog show that a password exists
 * without holding it.
 */
#include "users/UserStore.h"

#include "data/RecordId.h"
#include "data/Schema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "users/FileStore.h"
#include "users/PasswordHash.h"

namespace {

// Only whether a password exists is selected, so UserRecord never carries the password itself.
// Null and empty text both count as none. readUser() depends on this column order.
const QString kUserColumns =
    QStringLiteral("SELECT UserID, \"User\", Password IS NOT NULL AND Password <> '', FileID "
                   "FROM \"user\"");

UserRecord readUser(const Statement& s) {
    return UserRecord{s.text(0), s.text(1), s.boolean(2), s.text(3)};
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<UserRecord> UserStore::users() const {
    // The identifier settles ties between equal names, so the order stays the same from one read
    // to the next.
    Statement s = db_.prepare(kUserColumns + u" ORDER BY \"User\" COLLATE NOCASE, UserID");
    std::vector<UserRecord> result;
    while (s.step())
        result.push_back(readUser(s));
    return result;
}

std::optional<UserRecord> UserStore::user(const QString& userId) const {
    Statement s = db_.prepare(kUserColumns + u" WHERE UserID = ?1");
    s.bind(1, userId);
    if (!s.step())
        return std::nullopt;
    return readUser(s);
}

// Reads all users and compares them here instead of in SQL.
std::optional<UserRecord> UserStore::findByName(const QString& name) const {
    // Unicode case folding, which the engine's NOCASE does not do.
    for (UserRecord& u : users())
        if (sameName(u.name, name))
            return std::move(u);
    return std::nullopt;
}

// Login is skipped only for a single user without a password; with two users somebody has to
// choose.
std::optional<UserRecord> UserStore::autoLoginUser() const {
    const std::vector<UserRecord> all = users();
    if (all.size() == 1 && !all.front().hasPassword)
        return all.front();
    return std::nullopt;
}

// No value means there is no such user, while empty text means a user without a password.
// CheckPassword() treats these differently: the first always fails, the second accepts an empty
// entry.
std::optional<QString> UserStore::storedPassword(const QString& userId) const {
    Statement s = db_.prepare(QStringLiteral("SELECT Password FROM \"user\" WHERE UserID = ?1"));
    s.bind(1, userId);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

bool UserStore::CheckPassword(const QString& userId, const QString& typed) const {
    const std::optional<QString> stored = storedPassword(userId);
    if (!stored)
        return false;
    if (stored->isEmpty())
        return typed.isEmpty();
    if (PasswordHash::isStoredForm(*stored))
        return PasswordHash::verify(*stored, typed);
    // A password of an earlier version, held in clear: exact match, then it
    // is kept only in its stored form.
    if (*stored != typed)
        return false;
    setPassword(userId, typed);
    return true;
}

// The name is trimmed only for this test. The passwords are compared exactly, blanks and case
// included.
QString UserStore::checkEntry(const QString& name, const QString& password, const QString& retype) {
    if (name.trimmed().isEmpty())
        return UserText::BlankUser;
    if (password != retype)
        return UserText::PasswordsDiffer;
    return {};
}

UserStore::AddResult UserStore::addUser(const QString& name, const QString& password) const {
    // The name is stored cut to its column, so compare what will be stored.
    const int width = Schema::columnWidth(QStringLiteral("user"), QStringLiteral("User"));
    // With a column width of 5, "Jonathan" would be stored as "Jonat" and so be refused when a
    // user "jonat" exists.
    const QString stored = width > 0 ? name.left(width) : name;
    if (findByName(stored))
        return {QString(), UserText::UserExists};
    const QString id = NewRecordId();
    // The row and its password are committed together, so a failure in setPassword() does not
    // leave behind a user who can log in without one.
    Transaction t(db_);
    db_.prepare(QStringLiteral("INSERT INTO \"user\" (UserID, \"User\", Password) "
                               "VALUES (?1, ?2, NULL)"))
        .bind(1, id)
        .bind(2, stored)
        .exec();
    if (!password.isEmpty())
        setPassword(id, password);
    t.commit();
    return {id, QString()};
}

void UserStore::setPassword(const QString& userId, const QString& password) const {
    // Hashing is slow by design, so it is done before this method opens its transaction. An empty
    // password is not hashed; it removes the protection.
    const QString stored = password.isEmpty() ? QString() : PasswordHash::hash(password);
    // Freed space of the row's page is zeroed, so a replaced password in clear
    // does not linger in the file.
    db_.exec(QStringLiteral("PRAGMA secure_delete = ON"));
    // The value is read back before the commit, so a mismatch throws while the change is still
    // pending. An unknown user also ends there when a password was given, because the update
    // matches no row and the read finds nothing.
    Transaction t(db_);
    db_.prepare(QStringLiteral("UPDATE \"user\" SET Password = ?1 WHERE UserID = ?2"))
        .bindTextOrNull(1, stored)
        .bind(2, userId)
        .exec();
    // A column too narrow for the stored form would lock the user out.
    if (storedPassword(userId).value_or(QString()) != stored)
        throw EngineError(QStringLiteral("The password does not fit into the user table."));
    t.commit();
}

QString UserStore::deleteRefusal(const QString& userId, const QString& typed) const {
    if (!CheckPassword(userId, typed))
        return UserText::InvalidPassword;
    // Files without transactions do not stand in the way; deleteUser() removes them along with the
    // user. One register row in any file is enough to refuse.
    Statement s =
        db_.prepare(QStringLiteral("SELECT 1 FROM \"file\" f WHERE f.UserID = ?1 AND EXISTS "
                                   "(SELECT 1 FROM register r WHERE r.FileID = f.FileID) LIMIT 1"));
    s.bind(1, userId);
    if (s.step())
        return UserText::FilesWithData;
    return {};
}

void UserStore::deleteUser(const QString& userId) const {
    const FileStore files(db_);
    // Encloses the transactions of the deleteFile() calls, so the files, the remaining items and
    // the user go together or not at all.
    Transaction t(db_);
    for (const FileRecord& f : files.files(userId))
        files.deleteFile(f.fileId);
    // Recurring and due items without a file and the payee memory go with
    // their user; left behind they would keep payees from being deleted.
    for (const char* table : {"reoccur", "due", "lookup"})
        db_.prepare(u"DELETE FROM " + QLatin1String(table) + u" WHERE UserID = ?1")
            .bind(1, userId)
            .exec();
    db_.prepare(QStringLiteral("DELETE FROM \"user\" WHERE UserID = ?1")).bind(1, userId).exec();
    t.commit();
}

void UserStore::setLastFile(const QString& userId, const QString& fileId) const {
    db_.prepare(QStringLiteral("UPDATE \"user\" SET FileID = ?1 WHERE UserID = ?2"))
        .bindTextOrNull(1, fileId)
        .bind(2, userId)
        .exec();
}

UserSettingsEdit::UserSettingsEdit(const Database& db, QString userId)
    : store_(db), userId_(std::move(userId)) {
    // For an unknown user the name stays empty, and ok() then refuses with the blank user message.
    if (const auto u = store_.user(userId_)) {
        name_ = u->name;
        hasPassword_ = u->hasPassword;
    }
    if (hasPassword_)
        placeholder_ = PasswordHash::placeholder();
}

QString UserSettingsEdit::ok(const QString& password, const QString& retype) const {
    const QString refusal = UserStore::checkEntry(name_, password, retype);
    if (!refusal.isEmpty())
        return refusal;
    // An untouched password box still holds the placeholder, so the stored password is kept.
    // Emptying both boxes gets past this test and removes the password.
    if (hasPassword_ && password == placeholder_)
        return {};
    store_.setPassword(userId_, password);
    return {};
}
