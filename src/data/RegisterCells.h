#pragma once

#include "data/RegisterRow.h"
#include "platform/Regional.h"

#include <QString>
#include <QStringList>

// The register grid's columns and how each shows a row: dates in the user's
// short date format, money in the regional currency format, Amount as stored.
// The grid and the comma-separated export share these texts.
namespace RegisterCells {

enum Column { Date, PayType, CheckNo, Payee, Memo, Amount, Balance, Cleared, ColumnCount };

// "Date", "Pay Type", "Chk #", "Payee", "Memo", "Amount", "Balance", "Cleared".
QStringList defaultTitles();
QString text(const RegisterRow& row, int column, const Regional& regional);

} // namespace RegisterCells
