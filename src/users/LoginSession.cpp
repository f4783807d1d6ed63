/*
 * Carries out what the login dialog decides: who may log in, and which users are added or deleted.
 * The user list is cached in users_, and the dialog refers to users by their position in it, so
 * positions are valid only until the next reload(). Passwords and tables are left to UserStore,
 * while refusals and warnings go out through the prompts.
 */
#include "users/LoginSession.h"

#include "platform/IniError.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"

namespace {
const QString kLoginGroup = QStringLiteral("General");
const QString kUserKey = QStringLiteral("User");
} // namespace

LoginSession::LoginSession(const Database& db, IniFile& settings, Prompts& prompts)
    : store_(db), settings_(settings), prompts_(prompts) {
    reload();
}

void LoginSession::reload() {
    users_ = store_.users();
}

QStringList LoginSession::names() const {
    QStringList result;
    for (const UserRecord& u : users_)
        result << u.name;
    return result;
}

// The settings keep the name and not the identifier, so a renamed or deleted user is no longer
// found and the result is -1.
int LoginSession::rememberedIndex() const {
    const QString last = settings_.readString(kLoginGroup, kUserKey, QString());
    for (size_t i = 0; i < users_.size(); ++i)
        if (QString::compare(users_[i].name, last, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The negative test must precede the cast, which would turn -1 into a huge number. The pointer
// leads into users_ and dangles after reload().
const UserRecord* LoginSession::at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= users_.size())
        return nullptr;
    return &users_[static_cast<size_t>(index)];
}

std::optional<QString> LoginSession::ok(int index, const QString& password) {
    const UserRecord* user = at(index);
    if (!user) {
        prompts_.message(UserText::SelectUser, Prompts::Icon::Error);
        return std::nullopt;
    }
    if (!store_.CheckPassword(user->userId, password)) {
        prompts_.message(UserText::InvalidPassword, Prompts::Icon::Error);
        return std::nullopt;
    }
    // Remembering the name is a convenience: a settings file that cannot be
    // written is reported, but the user is logged in.
    try {
        // Reached only after the password was accepted, so a failed attempt does not replace the
        // remembered name.
        settings_.writeString(kLoginGroup, kUserKey, user->name);
    } catch (const IniError& e) {
        prompts_.message(e.message(), Prompts::Icon::Warning);
    }
    return user->userId;
}

bool LoginSession::addUser(const QString& name, const QString& password) {
    const UserStore::AddResult added = store_.addUser(name, password);
    if (!added.error.isEmpty()) {
        prompts_.message(added.error, Prompts::Icon::Error);
        return false;
    }
    reload();
    return true;
}

bool LoginSession::deleteUser(int index, const QString& password) {
    const UserRecord* user = at(index);
    if (!user) {
        prompts_.message(UserText::NoUserSelected, Prompts::Icon::Error);
        return false;
    }
    // Refusals are checked before the confirmation, so nobody is asked to confirm a deletion that
    // cannot happen.
    const QString refusal = store_.deleteRefusal(user->userId, password);
    if (!refusal.isEmpty()) {
        prompts_.message(refusal, Prompts::Icon::Error);
        return false;
    }
    if (!prompts_.confirm(UserText::ConfirmDelete))
        return false;
    store_.deleteUser(user->userId);
    // Comes after the last use of user, which points into the list replaced here.
    reload();
    return true;
}
