/*
 * Stores and recalls the last memo and amount for a payee, limited to the user given at
 * construction. remember looks for a row through rowId and then updates or inserts, while find
 * reads the values directly. The two forget functions are static because they work across users;
 * the payee and memo lists call them when deleting.
 */
#include "transactions/PayeeMemory.h"

#include "data/RecordId.h"
#include "engine/Database.h"

PayeeMemory::PayeeMemory(const Database& db, QString userId)
    : db_(db), userId_(std::move(userId)) {}

// The lowest LookupID wins. find uses the same condition and order, so should several rows exist,
// the one remember updates is also the one find reads.
std::optional<QString> PayeeMemory::rowId(const QString& payeeId) const {
    Statement s = db_.prepare(QStringLiteral("SELECT LookupID FROM lookup "
                                             "WHERE PayeeID = ?1 AND UserID = ?2 "
                                             "ORDER BY LookupID LIMIT 1"));
    s.bind(1, payeeId).bind(2, userId_);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

std::optional<PayeeMemory::Entry> PayeeMemory::find(const QString& payeeId) const {
    // No payee means nothing to recall, so the query is spared.
    if (payeeId.isEmpty())
        return std::nullopt;
    Statement s = db_.prepare(QStringLiteral("SELECT MemoID, Amount FROM lookup "
                                             "WHERE PayeeID = ?1 AND UserID = ?2 "
                                             "ORDER BY LookupID LIMIT 1"));
    s.bind(1, payeeId).bind(2, userId_);
    if (!s.step())
        return std::nullopt;
    return Entry{s.text(0), moneyAt(s, 1)};
}

// The new memo and amount replace the old ones, even when memoId is empty: a payee last saved
// without a memo no longer recalls an earlier one.
void PayeeMemory::remember(const QString& payeeId, const QString& memoId, Money amount) {
    if (const auto id = rowId(payeeId)) {
        db_.prepare(
               QStringLiteral("UPDATE lookup SET MemoID = ?1, Amount = ?2 WHERE LookupID = ?3"))
            .bindTextOrNull(1, memoId)
            .bind(2, amount)
            .bind(3, *id)
            .exec();
        return;
    }
    db_.prepare(QStringLiteral("INSERT INTO lookup (LookupID, PayeeID, MemoID, Amount, UserID) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)"))
        .bind(1, NewRecordId())
        .bind(2, payeeId)
        .bindTextOrNull(3, memoId)
        .bind(4, amount)
        .bind(5, userId_)
        .exec();
}

void PayeeMemory::forgetPayee(const Database& db, const QString& payeeId) {
    db.prepare(QStringLiteral("DELETE FROM lookup WHERE PayeeID = ?1")).bind(1, payeeId).exec();
}

// The whole row goes, so the amount remembered beside the memo is lost with it.
void PayeeMemory::forgetMemo(const Database& db, const QString& memoId) {
    db.prepare(QStringLiteral("DELETE FROM lookup WHERE MemoID = ?1")).bind(1, memoId).exec();
}
