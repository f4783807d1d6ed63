#pragma once

#include "data/Money.h"
#include "platform/Regional.h"

#include <QDate>
#include <QList>
#include <QString>

class StagingTable;

// What Finish would post: the number of chosen rows, their deposits and
// withdrawals and the dates they span.
struct ImportSummary {
    int selected = 0;
    Money deposits;
    Money withdrawals;
    QDate first; // invalid when no chosen row has a date that reads
    QDate last;

    // The rows (positions in the table) read by the posting's rules; the
    // export file's columns when exported. A row whose cells do not read is
    // counted but adds no amount or date.
    static ImportSummary of(const StagingTable& table, const QList<int>& rows, bool exported,
                            const Regional& regional);

    // "Selected: 3 transactions; deposits $900.00; withdrawals $1,484.56;
    // dates 1/5/2024 to 1/12/2024".
    QString text(const Regional& regional) const;
};
