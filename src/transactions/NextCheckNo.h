#pragma once

#include <QString>

class Database;

// The check number proposed for the next transaction of a register file: one
// more than the file's highest check number, whatever the pay type ("Void"
// rows count too); 1 when the file has none. Gaps are not reused.
int NextCheckNo(const Database& db, const QString& fileId);
