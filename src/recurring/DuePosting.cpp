/*
 * Marks due rows as reviewed and turns selected ones into register rows. Each of the two runs in
 * its own transaction, and post() returns its errors in the result, along with the identifiers of
 * the rows that were kept.
 */
#include "recurring/DuePosting.h"

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transactions/NextCheckNo.h"
#include "transactions/PayTypeList.h"
#include "transactions/RegisterWriter.h"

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
        RegisterWriter writer(db_, fileId_);
        for (const DueEntry& e : selected) {
            std::optional<int> checkNo;
            if (PayTypeList::carriesCheckNo(e.payType)) {
                // Asked for each row, after the insert of the one before, and not once for the
                // batch.
                checkNo = NextCheckNo(db_, fileId_);
                if (!checkNo) {
                    result.error = CheckNoExhausted;
                    // Leaves only the loop; the rows already inserted go on to the commit below.
                    break;
                }
            }
            NewRegisterRow row;
            row.date = e.dueDate;
            row.checkNo = checkNo;
            // A null date leaves the register row uncleared.
            row.cleared = e.cleared ? today : QDate();
            row.payTypeId = e.payTypeId;
            row.payeeId = e.payeeId;
            row.memoId = e.memoId;
            row.expense = e.expense;
            row.amount = e.amount;
            result.registerIds << writer.insert(row);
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
        // A failed commit keeps no rows, so none are reported; an earlier error takes precedence
        // over this one.
        result.registerIds.clear();
        result.postedDueIds.clear();
        if (!result.error)
            result.error = error.message();
    }
    return result;
}
