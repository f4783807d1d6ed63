#include "maintenance/DatabaseCheck.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

namespace DatabaseCheck {

QString problems(const QString& path, const QString& password) {
    sqlite3* db = nullptr;
    auto fail = [&db](const QString& fallback) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : fallback;
        sqlite3_close(db);
        return message.isEmpty() ? fallback : message;
    };
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot open the database"));
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        return fail(QStringLiteral("cannot key the database"));
    // The same page size as every connection of the program.
    if (sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot open the database"));
    // A copy into memory reads every page of the file, so each one is
    // decrypted and its check code verified (the integrity check alone reads
    // only the pages in use); the checks then run on the plain copy.
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        return fail(QStringLiteral("out of memory"));
    }
    // One read transaction around the copy and a read after it: a page that
    // fails its check code puts the connection in an error state that only
    // the next read reports, and for the file's last page that read would
    // otherwise never come.
    sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(copy, "main", db, "main");
    int copied = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(copy);
    if (b)
        sqlite3_backup_finish(b);
    if (copied == SQLITE_DONE) {
        const int reread = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr,
                                        nullptr, nullptr);
        if (reread != SQLITE_OK)
            copied = reread;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QString result;
    if (copied != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        result = why.isEmpty() || why == QLatin1String("not an error")
                     ? QString::fromUtf8(sqlite3_errstr(copied))
                     : why;
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
            result = QString::fromUtf8(sqlite3_errmsg(copy));
        } else if (sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const QString first = QString::fromUtf8(text ? text : "");
            if (first != QLatin1String("ok"))
                result = first;
        } else {
            result = QString::fromUtf8(sqlite3_errmsg(copy));
        }
        sqlite3_finalize(check);
    }
    if (result.isEmpty()) {
        // A sound file without the program's tables is not its database.
        sqlite3_stmt* tables = nullptr;
        if (sqlite3_prepare_v2(copy, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                               "AND name IN ('user', 'file', 'register')", -1, &tables,
                               nullptr) != SQLITE_OK ||
            sqlite3_step(tables) != SQLITE_ROW || sqlite3_column_int(tables, 0) != 3)
            result = QStringLiteral("the file is not a Ledgerine database");
        sqlite3_finalize(tables);
    }
    sqlite3_close(copy);
    sqlite3_close(db);
    return result;
}

} // namespace DatabaseCheck
