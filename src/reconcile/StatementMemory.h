#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>

class IniFile;

// The last bank statement reconciled in each register file, kept in the
// settings file's section "Reconcile Statements" and offered at the next
// reconciliation of that file.
struct LastStatement {
    QDate date;
    Money balance;
};

namespace StatementMemory {

inline const QString Section = QStringLiteral("Reconcile Statements");

// Empty when the file has none or the stored values do not read.
std::optional<LastStatement> read(const IniFile& settings, const QString& fileId);
// Throws IniError when the settings file cannot be written.
void write(IniFile& settings, const QString& fileId, const LastStatement& statement);

} // namespace StatementMemory
