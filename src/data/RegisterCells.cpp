/*
 * Gives the register's column titles and turns one row into the text of a given column, with dates
 * and amounts written in the regional format passed in.
 */
#include "data/RegisterCells.h"

#include "platform/RegionalText.h"

namespace RegisterCells {

QStringList defaultTitles() {
    // Listed in the same order as the cases in text().
    return {QStringLiteral("Date"),    QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
            QStringLiteral("Payee"),   QStringLiteral("Memo"),     QStringLiteral("Amount"),
            QStringLiteral("Balance"), QStringLiteral("Cleared")};
}

QString text(const RegisterRow& r, int column, const Regional& regional) {
    switch (column) {
    case Date:
        return RegionalText::formatDate(r.transDate, regional);
    case PayType:
        return r.payType;
    case CheckNo:
        // A row without a check number shows an empty cell, not 0.
        return r.checkNo ? QString::number(*r.checkNo) : QString();
    case Payee:
        return r.payee;
    case Memo:
        return r.memo;
    case Amount:
        return RegionalText::formatCurrency(r.amount, regional);
    case Balance:
        return RegionalText::formatCurrency(r.balance, regional);
    case Cleared:
        // An invalid clear date stands for no date and leaves the cell empty.
        return r.clearDate.isValid() ? RegionalText::formatDate(r.clearDate, regional) : QString();
    default:
        return {};
    }
}

} // namespace RegisterCells
