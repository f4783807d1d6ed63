#pragma once

#include <QHash>
#include <QString>
#include <vector>

struct sqlite3_stmt;

// Idle prepared statements of one connection by their SQL, so that SQL run
// again and again (a list's look-up or insert during an import) is prepared
// once. Statements are taken out while in use, so two users of the same SQL
// never share one.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement of that SQL, now the caller's; null when there is none.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a reset, unbound statement for the next taker; finalizes it when
    // the cache is full.
    void give(const QString& sql, sqlite3_stmt* stmt);

    // Bounds: a handful of texts are run often, and rarely more than two at once.
    static constexpr qsizetype MaxTexts = 64;
    static constexpr size_t MaxIdlePerText = 2;

private:
    QHash<QString, std::vector<sqlite3_stmt*>> idle_;
};
