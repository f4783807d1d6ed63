/*
 * Builds and runs the query behind the list of recurring items, and deletes single items. The sort
 * order lives in the last line of the SortedQuery; a caller changes it through query(), and load()
 * picks it up because it asks for the SQL text afresh on each call. Rows come back as plain
 * values, so a new order shows only after another load().
 */
#include "recurring/ReoccurList.h"

#include "engine/Database.h"
#include "platform/Prompts.h"

namespace {

// The outer joins keep an item that has no matching pay type, payee or memo, while the plain join
// on File with its WHERE condition drops one without a file. The opening sort line lacks ASC, so
// it equals neither NextDate clause: no column counts as sorted at first, and the first click on
// NextDate gives ascending.
SortedQuery reoccurQuery() {
    const auto clause = [](const char* field, const char* column) {
        const QString c = QString::fromLatin1(column);
        return SortedQuery::Clause{QString::fromLatin1(field), u"ORDER BY " + c + u" ASC",
                                   u"ORDER BY " + c + u" DESC"};
    };
    // The user table, named in the list without a condition, would only
    // multiply the rows that the grouping folds back; it is left out.
    return SortedQuery(
        {
            QStringLiteral("SELECT Reoccur.ReoccurID, Reoccur.NextDate, Paytype.PayType,"),
            QStringLiteral(
                "Payee.Payee, Memo.Memo, Reoccur.Amount, Reoccur.Expense, Reoccur.\"Repeat\","),
            QStringLiteral("Reoccur.DaysBefore, File.FileName"),
            QStringLiteral(
                "FROM Reoccur LEFT OUTER JOIN PayType ON (Reoccur.PayTypeID = Paytype.PayTypeID)"),
            QStringLiteral("LEFT OUTER JOIN Payee ON (Payee.PayeeID = Reoccur.PayeeID)"),
            QStringLiteral("LEFT OUTER JOIN Memo ON (Memo.MemoID = Reoccur.MemoID), \"file\" File"),
            QStringLiteral("WHERE Reoccur.UserID = :UserID"),
            QStringLiteral("AND File.FileID = Reoccur.FileID"),
            QStringLiteral("GROUP BY Reoccur.ReoccurID"),
            QStringLiteral("ORDER BY Reoccur.NextDate"),
        },
        {
            clause("NextDate", "Reoccur.NextDate"),
            clause("Repeat", "Reoccur.Repeat"),
            clause("DaysBefore", "Reoccur.DaysBefore"),
            clause("FileName", "File.FileName"),
            clause("PayType", "PayType.PayType"),
            clause("Payee", "Payee.Payee"),
            clause("Memo", "Memo.Memo"),
            clause("Amount", "Reoccur.Amount"),
        });
}

} // namespace

// These names must equal the field names of the clauses in reoccurQuery(), which are looked up by
// exact text.
const QStringList& ReoccurList::columnFields() {
    static const QStringList fields = {QStringLiteral("NextDate"),   QStringLiteral("Repeat"),
                                       QStringLiteral("DaysBefore"), QStringLiteral("FileName"),
                                       QStringLiteral("PayType"),    QStringLiteral("Payee"),
                                       QStringLiteral("Memo"),       QStringLiteral("Amount")};
    return fields;
}

ReoccurList::ReoccurList(const Database& db, QString userId)
    : db_(db), userId_(std::move(userId)), query_(reoccurQuery()) {}

std::vector<ReoccurEntry> ReoccurList::load() const {
    Statement s = db_.prepare(query_.sql());
    s.bind(":UserID", userId_);
    std::vector<ReoccurEntry> rows;
    // The column numbers follow the SELECT list in reoccurQuery(), not columnFields(): Amount is 5
    // here but last there.
    while (s.step()) {
        ReoccurEntry e;
        e.reoccurId = s.text(0);
        e.nextDate = s.date(1);
        e.payType = s.text(2);
        e.payee = s.text(3);
        e.memo = s.text(4);
        e.amount = moneyAt(s, 5);
        e.expense = s.boolean(6);
        e.repeat = s.text(7);
        e.daysBefore = static_cast<int>(s.integer(8));
        e.fileName = s.text(9);
        rows.push_back(std::move(e));
    }
    return rows;
}

// An empty identifier is refused before the question is asked.
bool ReoccurList::remove(const QString& reoccurId, Prompts& prompts) const {
    if (reoccurId.isEmpty() || !prompts.confirm(DeleteQuestion))
        return false;
    // The UserID condition confines the delete to this user's rows.
    db_.prepare(QStringLiteral("DELETE FROM reoccur WHERE ReoccurID = ?1 AND UserID = ?2"))
        .bind(1, reoccurId)
        .bind(2, userId_)
        .exec();
    return true;
}
