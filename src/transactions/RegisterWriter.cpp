/*
 * Inserts register rows through one prepared statement whose file binding is set at construction
 * and reused. Each insert rebinds the other values, then tries fresh identifiers until the row is
 * accepted or the attempts run out.
 */
#include "transactions/RegisterWriter.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

#include <sqlite3.h>

RegisterWriter::RegisterWriter(const Database& db, const QString& fileId)
    : insert_(db.prepare(QStringLiteral(
          "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, ClearDate, PayTypeID, "
          "PayeeID, MemoID, Expense, Amount, Tag, Print) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"))) {
    // The file is the same for every row; bindings stay from row to row.
    insert_.bind(2, fileId);
}

QString RegisterWriter::insert(const NewRegisterRow& row) {
    insert_.bind(3, row.date)
        .bind(4, row.checkNo)
        .bind(5, row.cleared)
        .bindTextOrNull(6, row.payTypeId)
        .bindTextOrNull(7, row.payeeId)
        .bindTextOrNull(8, row.memoId)
        .bind(9, row.expense)
        .bind(10, row.amount)
        .bind(11, row.tag)
        .bind(12, row.print);
    // Only the identifier is bound anew on a retry; the row's values stay bound.
    for (int attempt = 1;; ++attempt) {
        const QString id = NewRecordId();
        insert_.bind(1, id);
        try {
            insert_.exec();
            return id;
        } catch (const EngineError& e) {
            // The low byte is SQLite's primary result code, so extended constraint codes match
            // too: 1555 & 0xff is 19, SQLITE_CONSTRAINT. Other errors pass on at once, and a
            // constraint failure does so on the fifth attempt.
            if ((e.code() & 0xff) != SQLITE_CONSTRAINT || attempt == IdAttempts)
                throw;
        }
    }
}
