/*
 * Builds one SQL query for a file's checks, reads its result into rows and splits those rows by
 * their printed mark. The load that takes a view reads the whole file and filters in memory, so a
 * caller holding the full list can switch views with filter alone.
 */
#include "printing/checks/CheckList.h"

#include "engine/Database.h"

namespace CheckList {

// The column order is fixed by load, which reads by position. The outer join to Payee keeps a
// check that has no payee, while the condition on Paytype drops rows without a pay type.
QStringList query() {
    return {
        QStringLiteral("SELECT Register.RegisterID,Register.FileID, Paytype.PayType, Register.TransDate,"),
        QStringLiteral("Register.CheckNo,Payee.Payee,Register.Amount,Register.Print"),
        QStringLiteral("FROM Register LEFT OUTER JOIN PayType ON (Register.PayTypeID = Paytype.PayTypeID)"),
        QStringLiteral("LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID)"),
        QStringLiteral("LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID), File"),
        QStringLiteral("WHERE Register.FileID = :FileID"),
        QStringLiteral("AND Register.FileID = File.FileID"),
        QStringLiteral("AND Paytype.Paytype = 'Check'"),
        QStringLiteral("AND Register.CheckNo IS NOT NULL"),
        QStringLiteral("GROUP BY Register.RegisterID"),
        QStringLiteral("ORDER BY Register.CheckNo"),
    };
}

std::vector<CheckListRow> load(const Database& db, const QString& fileId) {
    Statement s = db.prepare(query().join(u'\n'));
    s.bind(":FileID", fileId);
    std::vector<CheckListRow> rows;
    while (s.step()) {
        CheckListRow r;
        // Columns 1 and 2, the file and the pay type, are skipped: the query has already fixed
        // both.
        r.registerId = s.text(0);
        r.transDate = s.date(3);
        if (const auto n = s.optInteger(4))
            r.checkNo = int(*n);
        r.payee = s.text(5);
        r.amount = Money::fromRaw(s.integer(6));
        r.printed = s.integer(7) != 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<CheckListRow> filter(const std::vector<CheckListRow>& rows, View view) {
    std::vector<CheckListRow> shown;
    // One comparison serves both views: for Unprinted the right side is false, so the rows with
    // printed false match.
    for (const CheckListRow& r : rows)
        if (r.printed == (view == View::Printed))
            shown.push_back(r);
    return shown;
}

std::vector<CheckListRow> load(const Database& db, const QString& fileId, View view) {
    return filter(load(db, fileId), view);
}

} // namespace CheckList
