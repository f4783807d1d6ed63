#pragma once

#include <QString>

// The stored form of a user's password: an Argon2id hash with its own random
// salt and parameters, encoded as text. Databases of the earlier version hold
// passwords in clear; isStoredForm() tells the two apart.
namespace PasswordHash {

// Throws std::runtime_error when the hash cannot be made (out of memory).
QString hash(const QString& password);
bool verify(const QString& stored, const QString& password);
// A value in the stored form rather than a password in clear.
bool isStoredForm(const QString& value);

// The work a new hash costs. Interactive suits a login; Minimum only keeps
// test runs short. Values in either form verify whatever the current setting.
enum class Cost { Interactive, Minimum };
void setCost(Cost cost);

// A random text for password boxes that stand for an unchanged password.
QString placeholder();

} // namespace PasswordHash
