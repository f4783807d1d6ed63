#pragma once

#include <QString>

// The engine's integrity check of a database file, read-only: the file is not
// changed whatever its state.
namespace DatabaseCheck {

// Empty when the file opens with the password and the engine finds no fault;
// otherwise the engine's first complaint.
QString problems(const QString& path, const QString& password);

} // namespace DatabaseCheck
