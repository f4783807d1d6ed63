/*
 * Searches downward for the next register row whose cell in a chosen column starts with the typed
 * text, without wrapping round to the top. Both searches test a row through matches(), which tries
 * each form that cellTexts() gives for the cell. The search over a view reads a limited stretch
 * row by row and leaves the rest to the search over a vector.
 */
#include "app/RegisterFind.h"

#include "data/RegisterView.h"
#include "platform/RegionalText.h"

#include <algorithm>

namespace RegisterFind {

QStringList columnTitles() {
    return {QStringLiteral("Date"),    QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
            QStringLiteral("Payee"),   QStringLiteral("Memo"),     QStringLiteral("Amount"),
            QStringLiteral("Balance"), QStringLiteral("Cleared")};
}

QStringList cellTexts(const RegisterRow& r, int column, const Regional& regional) {
    switch (column) {
    case Date:
        return {RegionalText::formatDate(r.transDate, regional)};
    case PayType:
        return {r.payType};
    case CheckNo:
        // An unset number gives an empty text, which cannot match because findNext() turns away
        // empty search texts.
        return {r.checkNo ? QString::number(*r.checkNo) : QString()};
    case Payee:
        return {r.payee};
    case Memo:
        return {r.memo};
    case Amount:
    case Balance: {
        const Money m = column == Amount ? r.amount : r.balance;
        return {RegionalText::formatCurrency(m, regional),
                RegionalText::formatNumber(m, regional, regional.currencyDecimals)};
    }
    case Cleared:
        return {r.clearDate.isValid() ? RegionalText::formatDate(r.clearDate, regional)
                                      : QString()};
    default:
        return {};
    }
}

namespace {

bool matches(const RegisterRow& row, int column, const QString& text, const Regional& regional) {
    for (const QString& cell : cellTexts(row, column, regional))
        if (cell.startsWith(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// Rows read one by one cost several times a row of one pass over them all:
// a search looks at this many that way before it reads the rest at once.
constexpr int kRowsReadOneByOne = 2048;

} // namespace

int findNext(const std::vector<RegisterRow>& rows, int column, const QString& text, int from,
             const Regional& regional) {
    if (text.isEmpty())
        return -1;
    // The lower limit keeps a start below -1 from indexing before the first row.
    for (int i = std::max(from + 1, 0); i < static_cast<int>(rows.size()); ++i)
        if (matches(rows[static_cast<size_t>(i)], column, text, regional))
            return i;
    return -1;
}

int findNext(const RegisterView& view, int column, const QString& text, int from,
             const Regional& regional) {
    if (text.isEmpty())
        return -1;
    const int first = std::max(from + 1, 0);
    // With from = 9, rows 10 to 2057 are read singly, or fewer if the view ends sooner.
    const int near = std::min(view.rowCount(), first + kRowsReadOneByOne);
    for (int i = first; i < near; ++i)
        if (matches(view.row(i), column, text, regional))
            return i;
    // The other overload starts one row after its from, so near - 1 makes it go on at near with no
    // row skipped or read twice.
    return near < view.rowCount() ? findNext(view.rows(), column, text, near - 1, regional) : -1;
}

QString notFoundMessage() {
    return QStringLiteral("No further transaction matches.");
}

} // namespace RegisterFind
