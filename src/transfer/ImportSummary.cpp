/*
 * Totals the staged rows chosen for posting and turns the result into one line of text. A single
 * pass asks ImportPoster how each row would be read, so the figures follow the posting's own
 * rules, and the text is built from those totals alone.
 */
#include "transfer/ImportSummary.h"

#include "platform/RegionalText.h"
#include "transfer/ImportPoster.h"
#include "transfer/StagingTable.h"

ImportSummary ImportSummary::of(const StagingTable& table, const QList<int>& rows, bool exported,
                                const Regional& regional) {
    ImportSummary s;
    for (int r : rows) {
        // A position outside the table is left out even of the count.
        if (r < 0 || r >= table.rowCount())
            continue;
        ++s.selected;
        const std::optional<ImportPoster::RowFacts> facts =
            ImportPoster::rowFacts(table.row(r), exported, regional);
        if (!facts)
            continue;
        (facts->expense ? s.withdrawals : s.deposits) += facts->amount;
        // An invalid date sorts before every valid one, so without the first test no row could
        // ever set the earliest date.
        if (!s.first.isValid() || facts->date < s.first)
            s.first = facts->date;
        if (!s.last.isValid() || facts->date > s.last)
            s.last = facts->date;
    }
    return s;
}

QString ImportSummary::text(const Regional& regional) const {
    if (selected == 0)
        return QStringLiteral("Selected: no transactions");
    QString t = selected == 1 ? QStringLiteral("Selected: 1 transaction")
                              : QStringLiteral("Selected: %1 transactions").arg(selected);
    t += QStringLiteral("; deposits %1; withdrawals %2")
             .arg(RegionalText::formatCurrency(deposits, regional),
                  RegionalText::formatCurrency(withdrawals, regional));
    // Rows can be counted although none of them reads; the date part is then left out.
    if (first.isValid()) {
        const QString from = RegionalText::formatDate(first, regional);
        t += first == last ? QStringLiteral("; date %1").arg(from)
                           : QStringLiteral("; dates %1 to %2")
                                 .arg(from, RegionalText::formatDate(last, regional));
    }
    return t;
}
