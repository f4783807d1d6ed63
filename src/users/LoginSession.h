#pragma once

#include "users/UserStore.h"

#include <QStringList>
#include <optional>

class Database;
class IniFile;
class Prompts;

// The rules of the login dialog: its user list, OK, adding and deleting users.
// Refusals are shown through the prompts and leave the tables unchanged.
class LoginSession {
public:
    LoginSession(const Database& db, IniFile& settings, Prompts& prompts);

    // Reads the users again in list order.
    void reload();
    QStringList names() const;
    const std::vector<UserRecord>& users() const { return users_; }
    // The position of the user who logged in last (setting "User" of
    // "General", compared ignoring case); -1 when there is none.
    int rememberedIndex() const;

    // OK with the user at index (-1 for none) and the typed password: the
    // user's identifier when the dialog may close, after the name was
    // remembered; empty after a refusal.
    std::optional<QString> ok(int index, const QString& password);
    // Adds the user entered in the user dialog; false after a refusal.
    bool addUser(const QString& name, const QString& password);
    // "Delete User" for the user at index with the typed password; true when
    // deleted.
    bool deleteUser(int index, const QString& password);

private:
    const UserRecord* at(int index) const;

    UserStore store_;
    IniFile& settings_;
    Prompts& prompts_;
    std::vector<UserRecord> users_;
};
