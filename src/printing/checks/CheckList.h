#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The checks of one register file that can be printed: transactions of the pay
// type named exactly "Check" that carry a check number, by check number.
struct CheckListRow {
    QString registerId;
    QDate transDate;
    std::optional<int> checkNo;
    QString payee;
    Money amount;
    bool printed = false;
};

namespace CheckList {

enum class View { Unprinted, Printed };

// The query, line by line.
QStringList query();

// Every check of the file (both views). Throws EngineError.
std::vector<CheckListRow> load(const Database& db, const QString& fileId);
// The rows of rows that belong in view.
std::vector<CheckListRow> filter(const std::vector<CheckListRow>& rows, View view);
// load then filter.
std::vector<CheckListRow> load(const Database& db, const QString& fileId, View view);

} // namespace CheckList
