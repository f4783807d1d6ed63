/*
 * Reads the due items of one user in one file and deletes selected ones. The SortedQuery member
 * holds the SQL with its current order; a caller changes the order through query(), and the next
 * load() runs the changed text. Rows are read by column position, so the SELECT list and load()
 * have to change together.
 */
#include "recurring/DueList.h"

#include "engine/Database.h"
#include "platform/Prompts.h"

namespace {

// The ORDER BY line has to stay last, as it is the one that a sort clause replaces. Each clause is
// found by its field name and has an ascending and a descending form.
SortedQuery dueQuery() {
    // The file is joined by its identifier: naming it without a condition
    // would only multiply the rows that the grouping folds back.
    return SortedQuery(
        {
            QStringLiteral(
                "SELECT Due.DueID,Due.DueDate,Paytype.PayType,Payee.Payee,Memo.Memo,Due.Cleared,"),
            QStringLiteral("Due.Amount,Due.Expense,File.FileName,Due.FileID,Due.Reviewed,"),
            QStringLiteral("Due.PayeeID,Due.MemoID,Due.PayTypeID"),
            QStringLiteral(
                "FROM Due LEFT OUTER JOIN PayType ON (Due.PayTypeID = Paytype.PayTypeID)"),
            QStringLiteral("LEFT OUTER JOIN Payee ON (Payee.PayeeID = Due.PayeeID)"),
            QStringLiteral("LEFT OUTER JOIN Memo ON (Memo.MemoID = Due.MemoID) "
                           "LEFT OUTER JOIN \"file\" File ON (File.FileID = Due.FileID)"),
            QStringLiteral("WHERE Due.UserID = :UserID"),
            QStringLiteral("AND Due.FileID = :FileID"),
            QStringLiteral("GROUP BY Due.DueID"),
            QStringLiteral("ORDER BY Due.DueDate"),
        },
        {
            {QStringLiteral("DueDate"), QStringLiteral("ORDER BY Due.DueDate ASC"),
             QStringLiteral("ORDER BY Due.DueDate DESC")},
            {QStringLiteral("PayType"), QStringLiteral("ORDER BY PayType.PayType ASC"),
             QStringLiteral("ORDER BY PayType.PayType DESC")},
            {QStringLiteral("Payee"), QStringLiteral("ORDER BY Payee.Payee ASC"),
             QStringLiteral("ORDER BY Payee.Payee DESC")},
            {QStringLiteral("Memo"), QStringLiteral("ORDER BY Memo.Memo ASC"),
             QStringLiteral("ORDER BY Memo.Memo DESC")},
            {QStringLiteral("Amount"), QStringLiteral("ORDER BY Due.Amount ASC"),
             QStringLiteral("ORDER BY Due.Amount DESC")},
        });
}

} // namespace

// The names have to match the sort fields in dueQuery(), and their order is that of the window's
// columns.
const QStringList& DueList::columnFields() {
    static const QStringList fields = {QStringLiteral("DueDate"), QStringLiteral("PayType"),
                                       QStringLiteral("Payee"), QStringLiteral("Memo"),
                                       QStringLiteral("Amount")};
    return fields;
}

DueList::DueList(const Database& db, QString userId, QString fileId)
    : db_(db), userId_(std::move(userId)), fileId_(std::move(fileId)), query_(dueQuery()) {}

std::vector<DueEntry> DueList::load() const {
    // Prepared at each call, because the text changes with the chosen order.
    Statement s = db_.prepare(query_.sql());
    s.bind(":UserID", userId_).bind(":FileID", fileId_);
    std::vector<DueEntry> rows;
    while (s.step()) {
        // The positions follow the SELECT list in dueQuery(): 0 is DueID, 6 Amount, 13 PayTypeID.
        DueEntry e;
        e.dueId = s.text(0);
        e.dueDate = s.date(1);
        e.payType = s.text(2);
        e.payee = s.text(3);
        e.memo = s.text(4);
        e.cleared = s.boolean(5);
        e.amount = moneyAt(s, 6);
        e.expense = s.boolean(7);
        e.fileName = s.text(8);
        e.fileId = s.text(9);
        e.reviewed = s.boolean(10);
        e.payeeId = s.text(11);
        e.memoId = s.text(12);
        e.payTypeId = s.text(13);
        rows.push_back(std::move(e));
    }
    return rows;
}

// Filters after reading, which keeps the query's order: of five rows with two reviewed,
// load(false) returns the other three.
std::vector<DueEntry> DueList::load(bool reviewed) const {
    std::vector<DueEntry> rows = load();
    std::erase_if(rows, [&](const DueEntry& e) { return e.reviewed != reviewed; });
    return rows;
}

bool DueList::remove(const QStringList& dueIds, Prompts& prompts) const {
    // The empty check comes first, so that the question is not asked for nothing.
    if (dueIds.isEmpty() || !prompts.confirm(DeleteQuestion))
        return false;
    // The commit is reached only after every delete has run, so an error on the way leaves the
    // batch uncommitted.
    Transaction tx(db_);
    // User and file are part of the condition: an identifier from another file matches no row, and
    // the result is still true.
    Statement del = db_.prepare(
        QStringLiteral("DELETE FROM due WHERE DueID = ?1 AND UserID = ?2 AND FileID = ?3"));
    for (const QString& id : dueIds)
        del.bind(1, id).bind(2, userId_).bind(3, fileId_).exec();
    tx.commit();
    return true;
}
