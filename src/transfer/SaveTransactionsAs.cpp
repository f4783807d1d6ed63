#include "transfer/SaveTransactionsAs.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

#include <cmath>

QString SaveTransactionsAs::progressText(int percent) {
    return QStringLiteral("Saving %1%").arg(percent);
}

SaveAsResult SaveTransactionsAs::save(const QString& userId, const FileEntry& entry,
                                      const std::vector<RegisterRow>& rows,
                                      const Progress& progress, const QDate& today) const {
    SaveAsResult result;
    try {
        Transaction tx(db_);
        const QString fileId = FileStore(db_).addFile(userId, entry, today);
        Statement insert = db_.prepare(QStringLiteral(
            "INSERT INTO register (RegisterID, FileID, PayTypeID, PayeeID, MemoID, TransDate, "
            "Amount, Expense, Tag, Print, CheckNo, ClearDate) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
        const double step = rows.empty() ? 0.0 : 100.0 / static_cast<double>(rows.size());
        double percent = 0;
        for (const RegisterRow& r : rows) {
            percent += step;
            if (progress)
                progress(static_cast<int>(std::lround(percent)));
            insert.bind(1, NewRecordId())
                .bind(2, fileId)
                .bindTextOrNull(3, r.payTypeId)
                .bindTextOrNull(4, r.payeeId)
                .bindTextOrNull(5, r.memoId)
                .bind(6, r.transDate)
                .bind(7, r.amount)
                .bind(8, r.expense)
                .bind(9, r.tag)
                .bind(10, r.print)
                .bind(11, r.checkNo)
                .bind(12, r.clearDate)
                .exec();
        }
        tx.commit();
        result.fileId = fileId;
    } catch (const EngineError& e) {
        result.error = e.message();
        return result;
    }
    if (progress)
        progress(100);
    return result;
}
