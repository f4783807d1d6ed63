#pragma once

#include "engine/Statement.h"

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;
class StatementCache;

// Two-part table version kept in the engine's own catalog.
struct TableVersion {
    int major = 0;
    int minor = 0;
    bool operator==(const TableVersion&) const = default;
};

// One encrypted database file in a data directory. Every write goes to the disk
// at once; a second program on the same directory waits for the other's writes
// instead of failing, and every read sees the latest committed rows.
class Database {
public:
    static constexpr const char* FileName = "ledgerine.dat";

    // Opens (and with create, makes) DIR/ledgerine.dat keyed with password.
    // Throws EngineError with the engine's message; a wrong password or a file
    // that is not an encrypted database changes nothing on disk.
    static std::unique_ptr<Database> open(const QString& directory, const QString& password,
                                          bool create = true);
    // Opens DIR's existing database on a read-only connection: nothing run on
    // it can change the file. Throws EngineError.
    static std::unique_ptr<Database> openReadOnly(const QString& directory,
                                                  const QString& password);
    static bool exists(const QString& directory);
    static QString filePath(const QString& directory);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& directory() const { return directory_; }
    sqlite3* handle() const { return db_; }

    Statement prepare(const QString& sql) const { return Statement(db_, sql); }
    // The same for SQL the program runs again and again (a list's look-up or
    // insert per imported row): an earlier statement of that text is reused
    // when none of its users holds it, instead of preparing it anew.
    Statement prepareCached(const QString& sql) const;

    // SQL from outside the program (a report description's dataset): from now
    // on this connection allows only reading the given tables of the main
    // database and calling the ordinary functions of reading (texts, numbers,
    // dates, totals). Everything else (writes, ATTACH, PRAGMA, other tables
    // including the engine's own, any other function) is refused when the SQL
    // is prepared, before any row is read. The hidden columns ("table.column")
    // read as NULL.
    void allowOnlyReading(const QStringList& tables, const QStringList& hiddenColumns = {});
    // One statement prepared under that rule; a refusal, a second statement or
    // bad SQL throws EngineError with a message that names the reason.
    Statement prepareRestricted(const QString& sql) const;
    // Bounds what one restricted statement may take, counted from its
    // preparation: after about workSteps of the engine's instructions, or once
    // the process has grown by memoryBytes (a sort in memory, rows its caller
    // keeps), it stops with EngineError code WorkStopped; a text or blob
    // longer than valueBytes stops it with code ValueTooLong. 0: no bound.
    void limitWork(qint64 workSteps, qint64 memoryBytes, int valueBytes);
    // Why the last restricted statement was stopped: its memory, else its work.
    bool stoppedForMemory() const;
    static constexpr int WorkStopped = 9;   // the engine's "interrupted"
    static constexpr int ValueTooLong = 18; // the engine's "too big"
    // Runs SQL without parameters (one or more statements).
    void exec(const QString& sql) const;
    int changes() const;
    bool inTransaction() const;

    // Tables the program keeps for itself beside its ten begin with this; they
    // are not among tables().
    static constexpr const char* OwnTablePrefix = "ledgerine_";

    // The program's tables (not the engine's catalog nor the program's own
    // tables) and the indexes of one.
    QStringList tables() const;
    QStringList indexes(const QString& table) const;
    QStringList columns(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;

    TableVersion tableVersion(const QString& table) const;
    void setTableVersion(const QString& table, TableVersion version) const;
    // Rebuilds a table under a new definition (a CREATE TABLE statement for the
    // same name), copying the rows of the columns both definitions share and
    // re-creating its indexes and triggers, then stamps the version; all in one
    // transaction.
    void restructure(const QString& table, const QString& createSql, TableVersion version) const;

    // Milliseconds a writer waits for another program's lock before failing.
    static constexpr int BusyTimeoutMs = 60000;

    struct ReadGuard; // what the authorizer allows and why it last refused

private:
    Database(sqlite3* db, QString directory);

    sqlite3* db_;
    QString directory_;
    std::unique_ptr<ReadGuard> guard_;
    // Shared with the statements it lends, which finalize themselves once the
    // cache is gone.
    std::shared_ptr<StatementCache> cache_;
};

// One read transaction over a run of short queries: they share one lock and
// one look at the file instead of taking their own each, which costs more
// than a query by key. It is held by a statement left open in the middle of
// its rows, so it neither ends nor disturbs a transaction or a statement that
// is open around it.
class ReadTransaction {
public:
    explicit ReadTransaction(const Database& db);

private:
    Statement hold_;
};

// A database transaction: rolled back unless commit() is called. Nested use
// joins the outer transaction through a savepoint.
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    const Database& db_;
    QString savepoint_;
    bool done_ = false;
};
