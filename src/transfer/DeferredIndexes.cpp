#include "transfer/DeferredIndexes.h"

#include "engine/Database.h"
#include "engine/EngineError.h"

#include <sqlite3.h>

DeferredIndexes::DeferredIndexes(const Database& db, qsizetype rows) : db_(db) {
    QStringList names;
    {
        // The largest row number bounds the row count from above without
        // reading every row.
        Statement size =
            db_.prepare(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM register"));
        size.step();
        if (size.integer(0) >= rows)
            return;
        // An index the engine makes for a key has no definition and stays.
        Statement s = db_.prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
            "AND sql IS NOT NULL"));
        s.bind(1, QStringLiteral("register"));
        while (s.step()) {
            names << s.text(0);
            definitions_ << s.text(1);
        }
    }
    // A table cannot lose an index while a reading of it is open (a window's,
    // on the same connection): the posting then writes into the indexes.
    try {
        Transaction drops(db_);
        for (const QString& name : std::as_const(names))
            db_.exec(u"DROP INDEX \"" + QString(name).replace(u'"', QStringLiteral("\"\"")) +
                     u'"');
        drops.commit();
    } catch (const EngineError& e) {
        // Any other failure (a full disk) stops the posting.
        if ((e.code() & 0xff) != SQLITE_LOCKED || !db_.inTransaction())
            throw;
        definitions_.clear();
    }
}

void DeferredIndexes::restore() {
    for (const QString& sql : std::as_const(definitions_))
        db_.exec(sql);
    definitions_.clear();
}
