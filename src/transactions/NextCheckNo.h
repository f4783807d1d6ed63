#pragma once

#include <QString>
#include <optional>

class Database;

// The check number proposed for the next transaction of a register file: one
// more than the file's highest check number, whatever the pay type ("Void"
// rows count too); 1 when the file has none. Gaps are not reused. Empty when
// the highest number is already the largest the column holds: the next one
// never wraps to a negative number.
std::optional<int> NextCheckNo(const Database& db, const QString& fileId);

// Shown where a check number was to be proposed but NextCheckNo has none.
inline const QString CheckNoExhausted = QStringLiteral(
    "The next check number would be above 2147483647, the largest check number there can be. "
    "Enter an unused check number.");
