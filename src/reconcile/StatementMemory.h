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

// The ending balance of the last bank file imported into the file, with the
// date of its last transaction: offered at the next reconciliation when it is
// newer than the statement reconciled last.
std::optional<LastStatement> readImported(const IniFile& settings, const QString& fileId);
void writeImported(IniFile& settings, const QString& fileId, const LastStatement& statement);
// What the reconcile window starts from: the imported statement when it is the
// newer one, else the one reconciled last.
std::optional<LastStatement> offered(const IniFile& settings, const QString& fileId);

} // namespace StatementMemory
