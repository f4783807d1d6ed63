#include "recurring/DueScan.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "recurring/Schedule.h"

#include <exception>

namespace {

QDate limitOf(const QDate& nextDate, qint64 daysBefore) {
    return nextDate.addDays(-daysBefore);
}

} // namespace

std::vector<DueRecord> DueScan::run(const QString& userId, const QString& fileId,
                                    const QDate& today) {
    // Reading takes no lock: a scan with nothing due writes nothing.
    Statement s = db_.prepare(QStringLiteral("SELECT ReoccurID, NextDate, DaysBefore, \"Repeat\" "
                                             "FROM reoccur WHERE UserID = ?1 AND FileID = ?2"));
    s.bind(1, userId).bind(2, fileId);
    QStringList due;
    while (s.step()) {
        const QDate next = s.date(1);
        if (Schedule::hasOccurrences(s.text(3), next) && today >= limitOf(next, s.integer(2)))
            due << s.text(0);
    }
    std::vector<DueRecord> made;
    for (const QString& id : due)
        scanItem(id, today, made);
    return made;
}

void DueScan::scanItem(const QString& reoccurId, const QDate& today, std::vector<DueRecord>& made) {
    // An item's due rows and its new date (or its deletion) are written
    // together, so that a crash can neither lose nor repeat an occurrence. The
    // item is read again under the write lock: another instance on the same
    // data may have advanced it meanwhile.
    Transaction tx(db_);
    Statement s = db_.prepare(
        QStringLiteral("SELECT UserID, FileID, NextDate, DaysBefore, \"Repeat\", PayTypeID, "
                       "PayeeID, MemoID, Amount, Expense, Cleared FROM reoccur "
                       "WHERE ReoccurID = ?1"));
    s.bind(1, reoccurId);
    if (!s.step())
        return;
    DueRecord item;
    item.userId = s.text(0);
    item.fileId = s.text(1);
    QDate next = s.date(2);
    const qint64 daysBefore = s.integer(3);
    const QString repeat = s.text(4);
    item.payTypeId = s.text(5);
    item.payeeId = s.text(6);
    item.memoId = s.text(7);
    item.amount = moneyAt(s, 8);
    item.expense = s.boolean(9);
    item.cleared = s.boolean(10);
    s.reset();
    if (!Schedule::hasOccurrences(repeat, next))
        return;

    Statement insert = db_.prepare(QStringLiteral(
        "INSERT INTO due (DueID, UserID, FileID, DueDate, PayTypeID, PayeeID, MemoID, Amount, "
        "Expense, Cleared, Reviewed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0)"));
    std::vector<DueRecord> rows;
    // DaysBefore counts for the first occurrence only: the rows caught up after
    // it are for dates that have come.
    QDate limit = limitOf(next, daysBefore);
    while (today >= limit) {
        DueRecord row = item;
        row.dueId = NewRecordId();
        row.dueDate = next;
        insert.bind(1, row.dueId)
            .bind(2, row.userId)
            .bind(3, row.fileId)
            .bind(4, row.dueDate)
            .bindTextOrNull(5, row.payTypeId)
            .bind(6, row.payeeId)
            .bindTextOrNull(7, row.memoId)
            .bind(8, row.amount)
            .bind(9, row.expense)
            .bind(10, row.cleared);
        insert.exec();
        rows.push_back(row);
        if (repeat == Schedule::Once) {
            db_.prepare(QStringLiteral("DELETE FROM reoccur WHERE ReoccurID = ?1"))
                .bind(1, reoccurId)
                .exec();
            break;
        }
        next = Schedule::AdvanceNextDate(db_, reoccurId);
        limit = next;
    }
    tx.commit();
    made.insert(made.end(), rows.begin(), rows.end());
}

bool DueScan::hasUnreviewed(const QString& userId, const QString& fileId) const {
    Statement s = db_.prepare(QStringLiteral(
        "SELECT 1 FROM due WHERE UserID = ?1 AND FileID = ?2 AND Reviewed = 0 LIMIT 1"));
    s.bind(1, userId).bind(2, fileId);
    return s.step();
}

bool DueScan::tick(const QString& userId, const QString& fileId, const QDate& today) {
    try {
        run(userId, fileId, today);
        return hasUnreviewed(userId, fileId);
    } catch (const std::exception&) {
        // A failed scan shows nothing; the next tick scans again.
        return false;
    }
}
