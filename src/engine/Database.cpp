#include "engine/Database.h"

#include "engine/EngineError.h"
#include "engine/StatementCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace {

const QString kCatalog = QStringLiteral("engine_catalog");

[[noreturn]] void failWith(sqlite3* db) {
    throw EngineError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
}

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The ceiling of the decrypted-page cache of a connection, in KiB (the engine
// takes a negative cache_size as KiB). Pages are only cached as they are read,
// so a small file holds no more than its own size. Measured on a register of a
// million rows (a 182 MB file): with 16 MiB the sorted register thrashes and
// takes 2.6 times as long as with 64 MiB; 128 and 256 MiB gain nothing more
// and would keep up to 190 MB more resident on a shared desktop.
constexpr int kPageCacheKiB = 65536;

const QString& cachePragma() {
    static const QString pragma = QStringLiteral("PRAGMA cache_size = -%1").arg(kPageCacheKiB);
    return pragma;
}

// Keys a fresh connection, sets the page size and proves the key by reading
// the catalog.
void unlock(const Database& db, const QString& path, const QString& password) {
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db.handle(), key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        failWith(db.handle());
    sqlite3_busy_timeout(db.handle(), Database::BusyTimeoutMs);
    // Page size before the first read; reading the catalog proves the key.
    db.exec(QStringLiteral("PRAGMA cipher_page_size = 4096"));
    try {
        db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();
    } catch (const EngineError& e) {
        throw EngineError(QStringLiteral("Cannot open the database %1: %2 (wrong table password, "
                                         "or not a Ledgerine database)")
                              .arg(path, e.message()),
                          e.code());
    }
}

sqlite3* openHandle(const QString& path, int flags) {
    // The engine's memory statistics take a process-wide lock on every
    // allocation, and nothing here reads them. Only possible before the engine
    // starts; refused (and harmless) once it has.
    static const bool noMemoryStatistics = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(noMemoryStatistics);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw EngineError(message + QStringLiteral(": ") + path);
    }
    return db;
}

// The functions a report's query may call: the ordinary ones over texts,
// numbers, dates and totals. Anything else (reaching files, the engine's own
// state, making large values out of nothing) is refused, including functions
// a later engine adds.
const QSet<QString>& readingFunctions() {
    static const QSet<QString> names{
        QStringLiteral("abs"),      QStringLiteral("avg"),       QStringLiteral("char"),
        QStringLiteral("coalesce"), QStringLiteral("count"),     QStringLiteral("date"),
        QStringLiteral("datetime"), QStringLiteral("glob"),      QStringLiteral("group_concat"),
        QStringLiteral("ifnull"),   QStringLiteral("instr"),     QStringLiteral("julianday"),
        QStringLiteral("length"),   QStringLiteral("like"),      QStringLiteral("likelihood"),
        QStringLiteral("likely"),   QStringLiteral("lower"),     QStringLiteral("ltrim"),
        QStringLiteral("max"),      QStringLiteral("min"),       QStringLiteral("nullif"),
        QStringLiteral("printf"),   QStringLiteral("replace"),   QStringLiteral("round"),
        QStringLiteral("rtrim"),    QStringLiteral("strftime"),  QStringLiteral("substr"),
        QStringLiteral("sum"),      QStringLiteral("time"),      QStringLiteral("total"),
        QStringLiteral("trim"),     QStringLiteral("typeof"),    QStringLiteral("unicode"),
        QStringLiteral("unlikely"), QStringLiteral("upper"),
    };
    return names;
}

// The engine calls the work counter after this many of its instructions, and
// the counter looks at the process's size every so many calls (reading it is
// a system call: about a thousand times a second).
constexpr int kStepsPerCall = 1000;
constexpr int kCallsPerSizeCheck = 100;

// Resident size of the process in bytes; 0 when it cannot be read.
qint64 residentBytes() {
    static const long pageSize = sysconf(_SC_PAGESIZE);
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    buffer[n] = 0;
    long long size = 0, resident = 0;
    if (std::sscanf(buffer, "%lld %lld", &size, &resident) != 2)
        return 0;
    return qint64(resident) * pageSize;
}

} // namespace

struct Database::ReadGuard {
    QSet<QString> tables;        // lower case
    QSet<QString> hiddenColumns; // "table.column", lower case
    QString reason;              // why the last refusal happened
    qint64 workBudget = 0;       // instructions a statement may take; 0: any
    qint64 memoryBudget = 0;     // bytes the process may grow by; 0: any
    qint64 workDone = 0;
    qint64 sizeAtStart = 0;
    bool stoppedForMemory = false;

    void start() {
        workDone = 0;
        stoppedForMemory = false;
        sizeAtStart = memoryBudget > 0 ? residentBytes() : 0;
    }

    static int countWork(void* self) {
        auto* g = static_cast<ReadGuard*>(self);
        g->workDone += kStepsPerCall;
        if (g->workBudget > 0 && g->workDone > g->workBudget)
            return 1;
        if (g->memoryBudget > 0 && g->sizeAtStart > 0 &&
            g->workDone % (qint64(kStepsPerCall) * kCallsPerSizeCheck) == 0 &&
            residentBytes() - g->sizeAtStart > g->memoryBudget) {
            g->stoppedForMemory = true;
            return 1;
        }
        return 0;
    }

    static int authorize(void* self, int action, const char* a, const char* b,
                         const char* database, const char*) {
        auto* g = static_cast<ReadGuard*>(self);
        const QString first = QString::fromUtf8(a ? a : "");
        const QString second = QString::fromUtf8(b ? b : "");
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_READ:
            if (qstrcmp(database, "main") == 0 && g->tables.contains(first.toLower()))
                return g->hiddenColumns.contains((first + u'.' + second).toLower())
                           ? SQLITE_IGNORE
                           : SQLITE_OK;
            g->reason = QStringLiteral("The query may not read \"%1\": only the program's tables "
                                       "can be read.")
                            .arg(first);
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            if (readingFunctions().contains(second.toLower()))
                return SQLITE_OK;
            g->reason = QStringLiteral("The query may not call the function %1.").arg(second);
            return SQLITE_DENY;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            g->reason = QStringLiteral("The query may not change the table \"%1\": it may only "
                                       "read.")
                            .arg(first);
            return SQLITE_DENY;
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            g->reason = QStringLiteral("The query may not attach or detach a database.");
            return SQLITE_DENY;
        case SQLITE_PRAGMA:
            g->reason = QStringLiteral("The query may not run PRAGMA %1.").arg(first);
            return SQLITE_DENY;
        default:
            g->reason = QStringLiteral("The query may only read the program's tables.");
            return SQLITE_DENY;
        }
    }
};

void Database::allowOnlyReading(const QStringList& tables, const QStringList& hiddenColumns) {
    // The rule is checked when SQL is prepared: statements prepared before it
    // are not reused under it.
    cache_ = std::make_shared<StatementCache>();
    auto guard = std::make_unique<ReadGuard>();
    for (const QString& t : tables)
        guard->tables.insert(t.toLower());
    for (const QString& c : hiddenColumns)
        guard->hiddenColumns.insert(c.toLower());
    sqlite3_set_authorizer(db_, &ReadGuard::authorize, guard.get());
    sqlite3_progress_handler(db_, kStepsPerCall, &ReadGuard::countWork, guard.get());
    guard_ = std::move(guard);
}

void Database::limitWork(qint64 workSteps, qint64 memoryBytes, int valueBytes) {
    if (!guard_)
        throw EngineError(QStringLiteral("The connection does not restrict queries."));
    guard_->workBudget = qMax<qint64>(0, workSteps);
    guard_->memoryBudget = qMax<qint64>(0, memoryBytes);
    if (valueBytes > 0)
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, valueBytes);
}

bool Database::stoppedForMemory() const { return guard_ && guard_->stoppedForMemory; }

Statement Database::prepareRestricted(const QString& sql) const {
    if (!guard_)
        throw EngineError(QStringLiteral("The connection does not restrict queries."));
    guard_->reason.clear();
    guard_->start();
    try {
        return Statement(db_, sql, true);
    } catch (const EngineError& e) {
        if (!guard_->reason.isEmpty())
            throw EngineError(guard_->reason, e.code());
        throw;
    }
}

std::unique_ptr<Database> Database::openReadOnly(const QString& directory,
                                                 const QString& password) {
    const QString path = filePath(directory);
    if (!QFileInfo::exists(path))
        throw EngineError(QStringLiteral("The database %1 does not exist.").arg(path));
    sqlite3* db = openHandle(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    std::unique_ptr<Database> result(new Database(db, directory));
    unlock(*result, path, password);
    result->exec(QStringLiteral("PRAGMA query_only = 1; PRAGMA temp_store = MEMORY"));
    result->exec(cachePragma());
    return result;
}

QString Database::filePath(const QString& directory) {
    return QDir(directory).filePath(QLatin1String(FileName));
}

bool Database::exists(const QString& directory) {
    return QFileInfo::exists(filePath(directory));
}

std::unique_ptr<Database> Database::open(const QString& directory, const QString& password,
                                         bool create) {
    const QString path = filePath(directory);
    if (!QFileInfo::exists(path)) {
        if (!create)
            throw EngineError(QStringLiteral("The database %1 does not exist.").arg(path));
        if (!QDir().mkpath(directory))
            throw EngineError(QStringLiteral("Cannot create the data directory %1.").arg(directory));
    }
    // One connection is only ever used by one thread: no locking per call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    std::unique_ptr<Database> result(new Database(openHandle(path, flags), directory));
    unlock(*result, path, password);
    result->exec(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; "
                                "PRAGMA temp_store = MEMORY"));
    // Decrypted pages stay cached between refreshes until another program
    // writes.
    result->exec(cachePragma());
    result->exec(u"CREATE TABLE IF NOT EXISTS " + kCatalog +
                 u" (TableName TEXT PRIMARY KEY, Major INTEGER NOT NULL, Minor INTEGER NOT NULL)");
    return result;
}

Database::Database(sqlite3* db, QString directory)
    : db_(db), directory_(std::move(directory)), cache_(std::make_shared<StatementCache>()) {}

Database::~Database() {
    cache_.reset();
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void Database::exec(const QString& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw EngineError(message, sqlite3_errcode(db_));
    }
}

Statement Database::prepareCached(const QString& sql) const { return Statement(db_, sql, cache_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

QStringList Database::tables() const {
    Statement s = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name <> ?1 AND substr(name, 1, length(?2)) <> ?2 ORDER BY name"));
    s.bind(1, kCatalog).bind(2, QString::fromLatin1(OwnTablePrefix));
    QStringList names;
    while (s.step())
        names << s.text(0);
    return names;
}

QStringList Database::indexes(const QString& table) const {
    Statement s = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY name"));
    s.bind(1, table);
    QStringList names;
    while (s.step())
        names << s.text(0);
    return names;
}

QStringList Database::columns(const QString& table) const {
    Statement s = prepare(u"PRAGMA table_info(" + quoted(table) + u')');
    QStringList names;
    while (s.step())
        names << s.text(1);
    return names;
}

bool Database::hasColumn(const QString& table, const QString& column) const {
    return columns(table).contains(column, Qt::CaseInsensitive);
}

TableVersion Database::tableVersion(const QString& table) const {
    Statement s = prepare(u"SELECT Major, Minor FROM " + kCatalog + u" WHERE TableName = ?1");
    s.bind(1, table);
    if (!s.step())
        return {};
    return {static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1))};
}

void Database::setTableVersion(const QString& table, TableVersion version) const {
    Statement s = prepare(u"INSERT OR REPLACE INTO " + kCatalog +
                          u" (TableName, Major, Minor) VALUES (?1, ?2, ?3)");
    s.bind(1, table).bind(2, version.major).bind(3, version.minor).exec();
}

void Database::restructure(const QString& table, const QString& createSql,
                           TableVersion version) const {
    Transaction tx(*this);
    QStringList dependents; // index and trigger definitions to re-create
    {
        Statement s = prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ?1 "
                                             "AND type IN ('index', 'trigger') AND sql IS NOT NULL"));
        s.bind(1, table);
        while (s.step())
            dependents << s.text(0);
    }
    const QStringList oldColumns = columns(table);
    const QString old = table + QStringLiteral("_restructure_old");
    exec(u"ALTER TABLE " + quoted(table) + u" RENAME TO " + quoted(old));
    {
        // Indexes and triggers moved with the renamed table; drop them so that
        // their names are free for the new one.
        Statement s = prepare(QStringLiteral("SELECT type, name FROM sqlite_master WHERE "
                                             "tbl_name = ?1 AND type IN ('index', 'trigger') "
                                             "AND sql IS NOT NULL"));
        s.bind(1, old);
        QStringList drops;
        while (s.step())
            drops << u"DROP " + s.text(0).toUpper() + u' ' + quoted(s.text(1));
        for (const QString& d : drops)
            exec(d);
    }
    exec(createSql);
    QStringList shared;
    for (const QString& c : columns(table))
        if (oldColumns.contains(c, Qt::CaseInsensitive))
            shared << quoted(c);
    const QString list = shared.join(u", ");
    exec(u"INSERT INTO " + quoted(table) + u" (" + list + u") SELECT " + list + u" FROM " +
         quoted(old));
    exec(u"DROP TABLE " + quoted(old));
    for (const QString& d : dependents)
        exec(d);
    setTableVersion(table, version);
    tx.commit();
}

ReadTransaction::ReadTransaction(const Database& db)
    : hold_(db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master"))) {
    hold_.step();
}

Transaction::Transaction(const Database& db) : db_(db) {
    if (db_.inTransaction()) {
        static int counter = 0;
        savepoint_ = QStringLiteral("sp%1").arg(++counter);
        db_.exec(u"SAVEPOINT " + savepoint_);
    } else {
        // IMMEDIATE takes the write lock now, so a second program waits here
        // rather than failing half way through.
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        if (savepoint_.isEmpty())
            db_.exec(QStringLiteral("ROLLBACK"));
        else
            db_.exec(u"ROLLBACK TO " + savepoint_ + u"; RELEASE " + savepoint_);
    } catch (const EngineError&) {
        // The engine already rolled back (for example after a full disk).
    }
}

void Transaction::commit() {
    if (savepoint_.isEmpty())
        db_.exec(QStringLiteral("COMMIT"));
    else
        db_.exec(u"RELEASE " + savepoint_);
    done_ = true;
}
