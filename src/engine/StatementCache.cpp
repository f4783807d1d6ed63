/*
 * Keeps idle prepared statements in per-SQL lists: taking one removes it from its list, giving one
 * back stores or finalizes it, so a handle in the cache is held by the cache alone.
 */
#include "engine/StatementCache.h"

#include <sqlcipher/sqlite3.h>

StatementCache::~StatementCache() {
    for (const std::vector<sqlite3_stmt*>& list : std::as_const(idle_))
        for (sqlite3_stmt* stmt : list)
            sqlite3_finalize(stmt);
}

sqlite3_stmt* StatementCache::take(const QString& sql) {
    const auto it = idle_.find(sql);
    if (it == idle_.end() || it->empty())
        return nullptr;
    sqlite3_stmt* stmt = it->back();
    it->pop_back();
    return stmt;
}

void StatementCache::give(const QString& sql, sqlite3_stmt* stmt) {
    auto it = idle_.find(sql);
    // A text whose list has run empty keeps its entry and still counts toward MaxTexts.
    if (it == idle_.end() && idle_.size() < MaxTexts)
        it = idle_.insert(sql, {});
    if (it == idle_.end() || it->size() >= MaxIdlePerText) {
        sqlite3_finalize(stmt);
        return;
    }
    it->push_back(stmt);
}
