#pragma once

#include "data/RegisterRow.h"
#include "platform/Regional.h"

#include <QStringList>
#include <vector>

class RegisterView;

// The find command: a row matches when its value in the chosen column, as the
// grid shows it, starts with the typed text, letter case ignored.
namespace RegisterFind {

// The register grid's visible columns in their default order, by title.
enum Column { Date, PayType, CheckNo, Payee, Memo, Amount, Balance, Cleared, ColumnCount };
QStringList columnTitles();

// The texts a cell matches against: the shown text, and for amounts also the
// plain number ("1234.50" as well as "$1,234.50").
QStringList cellTexts(const RegisterRow& row, int column, const Regional& regional);

// The first row after row `from` (-1: from the top) that matches; -1 when no
// further row does. An empty text matches nothing.
int findNext(const std::vector<RegisterRow>& rows, int column, const QString& text, int from,
             const Regional& regional);
// The same over the rows of a view: the rows just after the selected one as
// the view reads them one by one, the rest all read at once when the search
// gets that far.
int findNext(const RegisterView& view, int column, const QString& text, int from,
             const Regional& regional);

QString notFoundMessage();

} // namespace RegisterFind
