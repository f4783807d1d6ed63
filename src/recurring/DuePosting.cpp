#include "recurring/DuePosting.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transactions/NextCheckNo.h"
#include "transactions/PayTypeList.h"

DuePosting::DuePosting(const Database& db, QString fileId) : db_(db), fileId_(std::move(fileId)) {}

void DuePosting::markReviewed(const QStringList& dueIds) const {
    if (dueIds.isEmpty())
        return;
    Transaction tx(db_);
    Statement s = db_.prepare(QStringLiteral("UPDATE due SET Reviewed = 1 WHERE DueID = ?1"));
    for (const QString& id : dueIds)
        s.bind(1, id).exec();
    tx.commit();
}

DuePosting::Result DuePosting::post(const std::vector<DueEntry>& selected,
                                    const QDate& today) const {
    Result result;
    if (selected.empty())
        return result;
    // One transaction for the batch; what was posted before an error is
    // committed before the error is reported.
    std::optional<Transaction> tx;
    try {
        tx.emplace(db_);
        Statement insert = db_.prepare(QStringLiteral(
            "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, ClearDate, PayTypeID, "
            "PayeeID, MemoID, Expense, Amount, Tag, Print) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 1, 0)"));
        for (const DueEntry& e : selected) {
            std::optional<int> checkNo;
            if (PayTypeList::carriesCheckNo(e.payType)) {
                checkNo = NextCheckNo(db_, fileId_);
                if (!checkNo) {
                    result.error = CheckNoExhausted;
                    break;
                }
            }
            const QString id = NewRecordId();
            insert.bind(1, id).bind(2, fileId_).bind(3, e.dueDate).bind(4, checkNo);
            insert.bind(5, e.cleared ? today : QDate())
                .bindTextOrNull(6, e.payTypeId)
                .bind(7, e.payeeId)
                .bindTextOrNull(8, e.memoId)
                .bind(9, e.expense)
                .bind(10, e.amount)
                .exec();
            result.registerIds << id;
            result.postedDueIds << e.dueId;
        }
    } catch (const EngineError& error) {
        result.error = error.message();
        // An error that ended the transaction took its rows with it.
        if (!tx || !db_.inTransaction()) {
            result.registerIds.clear();
            result.postedDueIds.clear();
            return result;
        }
    }
    try {
        tx->commit();
    } catch (const EngineError& error) {
        result.registerIds.clear();
        result.postedDueIds.clear();
        if (!result.error)
            result.error = error.message();
    }
    return result;
}
