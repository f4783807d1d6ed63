/*
 * Copies register rows into a newly added file of the user, inside one transaction. The file
 * record comes first because the writer needs its id, and the commit follows the last row, so an
 * engine error on the way skips it and is returned as text.
 */
#include "transfer/SaveTransactionsAs.h"

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transactions/RegisterWriter.h"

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
        RegisterWriter writer(db_, fileId);
        // Three rows give steps of 33.3, reported as 33, 67 and 100; the test avoids dividing by
        // zero.
        const double step = rows.empty() ? 0.0 : 100.0 / static_cast<double>(rows.size());
        double percent = 0;
        for (const RegisterRow& r : rows) {
            percent += step;
            if (progress)
                progress(static_cast<int>(std::lround(percent)));
            writer.insert(NewRegisterRow{r.transDate, r.checkNo, r.clearDate, r.payTypeId,
                                         r.payeeId, r.memoId, r.expense, r.amount, r.tag,
                                         r.print});
        }
        tx.commit();
        // Set only after the commit, so a result with an error carries no file id from here.
        result.fileId = fileId;
    } catch (const EngineError& e) {
        result.error = e.message();
        return result;
    }
    // Also gives an empty save its final 100.
    if (progress)
        progress(100);
    return result;
}
