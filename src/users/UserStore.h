#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;

// The texts users see from the login, user and user settings dialogs.
namespace UserText {
inline const QString SelectUser = QStringLiteral("Select or create a User to log in.");
inline const QString InvalidPassword = QStringLiteral("Invalid password.");
inline const QString BlankUser = QStringLiteral("Sorry, 'User' cannot be blank.  Try again");
inline const QString PasswordsDiffer = QStringLiteral("Sorry, passwords do not match.  Try again");
inline const QString UserExists = QStringLiteral("User already exists.");
inline const QString NoUserSelected = QStringLiteral("Cannot Delete.  No User is Selected.");
inline const QString FilesWithData =
    QStringLiteral("Cannot Delete User.  Files with Data exist for this user.");
inline const QString ConfirmDelete = QStringLiteral("Are you sure you want to delete this User?");
} // namespace UserText

struct UserRecord {
    QString userId;
    QString name;
    bool hasPassword = false;
    QString fileId; // the register file open when the user last left the program
};

// The rows of table user: listing, adding, passwords and deleting. A password
// is never returned: callers only learn whether a user has one and whether a
// typed text matches it.
class UserStore {
public:
    explicit UserStore(const Database& db) : db_(db) {}

    // Every user in list order (by name).
    std::vector<UserRecord> users() const;
    std::optional<UserRecord> user(const QString& userId) const;
    // The first user in list order whose name equals name ignoring case.
    std::optional<UserRecord> findByName(const QString& name) const;
    // The user who needs no login: the only one, when that one has no password.
    std::optional<UserRecord> autoLoginUser() const;

    // True when the user has no password and typed is empty, or typed matches
    // the password. A password still held in clear (earlier databases) matches
    // exactly and is then replaced by its stored form.
    bool CheckPassword(const QString& userId, const QString& typed) const;

    // The checks of the user dialog's OK: the refusal to show, empty when the
    // entries are acceptable.
    static QString checkEntry(const QString& name, const QString& password, const QString& retype);

    struct AddResult {
        QString userId; // empty when refused
        QString error;  // UserText::UserExists
    };
    // Adds a user with the name as typed and, unless password is empty, the
    // password's stored form. A name equal to an existing one ignoring case is
    // refused.
    AddResult addUser(const QString& name, const QString& password) const;

    // Stores the password's stored form; an empty password removes it.
    void setPassword(const QString& userId, const QString& password) const;

    // The refusal of deleting a user, empty when the user may go: the typed
    // password must match, and no file of the user may hold transactions.
    QString deleteRefusal(const QString& userId, const QString& typed) const;
    // Deletes the user with every file of theirs and the files' transactions,
    // recurring and due items, and the user's payee memory, in one transaction.
    void deleteUser(const QString& userId) const;

    // Remembers the file open at exit, preselected at the next start.
    void setLastFile(const QString& userId, const QString& fileId) const;

private:
    std::optional<QString> storedPassword(const QString& userId) const;

    const Database& db_;
};

// What the user settings dialog does with its password boxes. Both boxes open
// holding placeholder() when the user has a password; the placeholder is
// random, so it says nothing about the password and cannot be typed by chance.
class UserSettingsEdit {
public:
    UserSettingsEdit(const Database& db, QString userId);

    const QString& userName() const { return name_; }
    bool hasPassword() const { return hasPassword_; }
    // The text both boxes open with: the placeholder, or empty.
    QString initialText() const { return hasPassword_ ? placeholder_ : QString(); }

    // OK: the refusal to show (the dialog stays), or empty after the change
    // was stored. Both boxes holding the placeholder keep the password, both
    // empty remove it, anything else becomes the new password.
    QString ok(const QString& password, const QString& retype) const;

private:
    UserStore store_;
    QString userId_;
    QString name_;
    bool hasPassword_ = false;
    QString placeholder_;
};
