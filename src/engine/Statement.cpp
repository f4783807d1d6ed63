/*
 * Carries one SQL statement through its life: it is prepared or borrowed from a cache, given its
 * parameters, stepped row by row, and its columns are read as Qt types. Bound text stays in slots
 * the statement owns, and the engine holds only pointers into them, so a slot may change only
 * after its parameter is unbound. Columns are read after a step that returned a row and before the
 * next one; a statement that has been stepped must be reset before it is bound again. Engine
 * failures on the way to a row leave as EngineError. At the end the handle goes back to the cache
 * it was meant for, or is finalized.
 */
#include "engine/Statement.h"

#include "engine/EngineError.h"
#include "engine/StatementCache.h"

#include <sqlcipher/sqlite3.h>

namespace {

// Skips blanks and SQL comments; returns where the next token starts.
const char* skipBlanksAndComments(const char* p, const char* end) {
    while (p < end) {
        // A semicolon counts as blank, so "SELECT 1; ; -- done" still holds a single statement.
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == ';') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/'))
                ++p;
            // A comment that is never closed runs to the end of the text, so nothing after it
            // counts as a further statement.
            p = p + 1 < end ? p + 2 : end;
        } else {
            break;
        }
    }
    return p;
}

} // namespace

Statement::Statement(sqlite3* db, const QString& sql) : Statement(db, sql, false) {}

Statement::Statement(sqlite3* db, const QString& sql, bool single) : db_(db), sql_(sql) {
    prepare(single);
}

// The cache is held weakly, so a statement never keeps it alive. When the cache is gone or has no
// free handle for this exact text, the SQL is prepared anew.
Statement::Statement(sqlite3* db, const QString& sql, std::weak_ptr<StatementCache> cache)
    : db_(db), sql_(sql), cache_(std::move(cache)) {
    if (const auto c = cache_.lock())
        stmt_ = c->take(sql_);
    if (!stmt_)
        prepare(false);
}

void Statement::prepare(bool single) {
    const QByteArray utf8 = sql_.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt_,
                           &tail) != SQLITE_OK) {
        // Message and code are read before the handle is finalized, because later calls on the
        // connection can replace its last error.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        const int code = sqlite3_errcode(db_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw EngineError(message, code);
    }
    // Without single, whatever follows the first statement in the text is ignored.
    if (!single)
        return;
    const char* end = utf8.constData() + utf8.size();
    // A successful prepare with no handle means the text held only blanks or comments. The tail
    // points into utf8, so it must be examined while that array lives.
    if (!stmt_ || (tail && skipBlanksAndComments(tail, end) != end)) {
        const bool empty = !stmt_;
        // The throw below leaves a constructor, so the destructor will not run and the handle has
        // to be released here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw EngineError(empty ? QStringLiteral("The SQL holds no statement.")
                                : QStringLiteral("The SQL holds more than one statement; "
                                                 "only one query is run."));
    }
}

Statement::~Statement() {
    if (!stmt_)
        return;
    if (const auto cache = cache_.lock()) {
        // Unbound before the text slots go, so the engine keeps no pointer
        // into them.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        // From here the cache owns the handle.
        cache->give(sql_, stmt_);
    } else {
        // Reached when no cache was given as well as when it has gone. A statement may outlive its
        // Database, since sqlite3_close_v2 keeps the connection until the last handle is
        // finalized.
        sqlite3_finalize(stmt_);
    }
}

// Moving the slots hands over their storage without copying the strings, so the pointers already
// bound stay valid.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)),
      texts_(std::move(other.texts_)), cache_(std::move(other.cache_)) {
    // Keeps the emptied object's destructor from giving back or finalizing the same handle a
    // second time.
    other.stmt_ = nullptr;
}

// Reads the connection's last error, so it must directly follow the call that failed.
void Statement::fail() const {
    throw EngineError(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_errcode(db_));
}

int Statement::parameterIndex(const char* name) const {
    // The name includes its prefix as written in the SQL, such as ":id". Parameters count from 1,
    // which leaves 0 to mean not found.
    const int i = sqlite3_bind_parameter_index(stmt_, name);
    if (i == 0)
        throw EngineError(QStringLiteral("Parameter %1 not found").arg(QLatin1String(name)));
    return i;
}

std::string* Statement::textSlot(int index) {
    // Unbinding first proves the index and that the statement may be bound now,
    // and leaves no binding pointing into the slot while it is rewritten. When
    // it fails, the caller's bind fails the same way and reports it.
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        return nullptr;
    // All slots are made at once: growing the container later could move short strings, whose
    // bytes lie inside the string object, away from the pointers the engine holds.
    if (texts_.empty())
        texts_.resize(static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)));
    return &texts_[static_cast<size_t>(index - 1)];
}

// SQLITE_STATIC makes the engine use the slot's bytes without copying them, so the slot must stay
// untouched while it is bound.
Statement& Statement::bindSlot(int index, const std::string& slot) {
    if (sqlite3_bind_text(stmt_, index, slot.data(), static_cast<int>(slot.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        fail();
    return *this;
}

// A null or empty string is bound as empty text, not as NULL; bindTextOrNull is the variant that
// stores NULL.
Statement& Statement::bind(int index, const QString& value) {
    std::string* slot = textSlot(index);
    if (!slot) {
        const QByteArray utf8 = value.toUtf8();
        if (sqlite3_bind_text(stmt_, index, utf8.isNull() ? "" : utf8.constData(),
                              static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
        return *this;
    }
    // ASCII, what identifiers, dates and most names are, is its own UTF-8:
    // copied as it is checked. Other texts take Qt's conversion, byte for byte.
    const qsizetype n = value.size();
    const QChar* in = value.constData();
    slot->resize(static_cast<size_t>(n));
    char* out = slot->data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // The conversion starts over from the whole value and replaces what was copied: "Zoë"
        // stops at its third character and becomes four bytes.
        if (c >= 0x80) {
            const QByteArray utf8 = value.toUtf8();
            slot->assign(utf8.constData(), static_cast<size_t>(utf8.size()));
            break;
        }
        out[i] = static_cast<char>(c);
    }
    return bindSlot(index, *slot);
}

Statement& Statement::bind(int index, qint64 value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int index, const QDate& value) {
    if (!value.isValid())
        return bindNull(index);
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    if (y < 0 || y > 9999)
        return bind(index, value.toString(Qt::ISODate));
    // "yyyy-mm-dd" written directly: the general date formatting costs more
    // than the insert it feeds when a whole file is posted.
    char text[10];
    // Fills from the last digit backwards and pads with zeros: put(5, 3, 2) writes '3' at 6, then
    // '0' at 5.
    const auto put = [&text](int at, int v, int digits) {
        for (int k = digits - 1; k >= 0; --k, v /= 10)
            text[at + k] = static_cast<char>('0' + v % 10);
    };
    put(0, y, 4);
    text[4] = '-';
    put(5, m, 2);
    text[7] = '-';
    put(8, d, 2);
    if (std::string* slot = textSlot(index)) {
        // The length is passed because text has no terminating zero.
        slot->assign(text, sizeof text);
        return bindSlot(index, *slot);
    }
    if (sqlite3_bind_text(stmt_, index, text, 10, SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& value) {
    if (sqlite3_bind_blob(stmt_, index, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bindTextOrNull(int index, const QString& value) {
    return value.isEmpty() ? bindNull(index) : bind(index, value);
}

Statement& Statement::bindVariant(const char* name, const QVariant& value) {
    return bindVariant(parameterIndex(name), value);
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

QString Statement::parameterName(int index) const {
    const char* name = sqlite3_bind_parameter_name(stmt_, index);
    return name ? QString::fromUtf8(name) : QString();
}

Statement& Statement::bindVariant(int i, const QVariant& value) {
    if (value.isNull())
        return bindNull(i);
    // Integers share the 64-bit binding, and types without a case of their own are bound as the
    // text toString() gives.
    switch (value.typeId()) {
    case QMetaType::Bool: return bind(i, value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return bind(i, value.toLongLong());
    case QMetaType::Double:
        if (sqlite3_bind_double(stmt_, i, value.toDouble()) != SQLITE_OK)
            fail();
        return *this;
    case QMetaType::QDate: return bind(i, value.toDate());
    case QMetaType::QByteArray: return bind(i, value.toByteArray());
    default: return bind(i, value.toString());
    }
}

// Returns true while there is a row to read. The end of the rows does not reset the statement, so
// reset() must come before new values are bound.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    // The reset makes the statement usable again after a failure. The code thrown is the step's
    // own result, which callers can compare with Database::WorkStopped or ValueTooLong.
    sqlite3_reset(stmt_);
    throw EngineError(message, rc);
}

void Statement::exec() {
    while (step()) {
    }
    // Ends the run but keeps the bindings, so a repeated insert need only bind the values that
    // change.
    sqlite3_reset(stmt_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Parameters not bound again after this read as NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

// Ignores case and returns the first match when several columns share a name, or -1 when none has
// it.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

Statement::Storage Statement::storage(int i) const {
    // Ask for the type before reading the value in another form: once a getter has converted it,
    // the engine no longer defines the type.
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return Storage::Integer;
    case SQLITE_FLOAT: return Storage::Float;
    case SQLITE_TEXT: return Storage::Text;
    case SQLITE_BLOB: return Storage::Blob;
    default: return Storage::Null;
    }
}

double Statement::real(int i) const { return sqlite3_column_double(stmt_, i); }

QString Statement::text(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    // The byte count is asked after the text, so it is the length of the UTF-8 form. NULL gives a
    // null string.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

// The view points into the engine's memory and copies nothing: it ends with the next step or
// reset, or when the column is read in another form.
QByteArrayView Statement::utf8(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, i)) : QByteArrayView();
}

qint64 Statement::integer(int i) const { return sqlite3_column_int64(stmt_, i); }

// Tells NULL from a stored 0, which integer() returns alike.
std::optional<qint64> Statement::optInteger(int i) const {
    if (isNull(i))
        return std::nullopt;
    return integer(i);
}


namespace {

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A date of the proleptic Gregorian calendar, as QDate(y, m, d) gives it, with
// the day number worked out directly: the general constructor costs more than
// reading the row it is part of.
QDate gregorianDate(int y, int m, int d) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Impossible dates go to QDate's own constructor, which makes them invalid: 2023-02-29 exceeds
    // 28 + 0 days. A -1 from an unreadable number ends here too.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && isLeapYear(y)))
        return QDate(y, m, d);
    // Days since the Julian day epoch, counting years from March.
    const int a = m <= 2 ? 1 : 0;
    // With March as month 0, the leap day falls at the end of the counted year; January and
    // February belong to the year before.
    const qint64 yy = qint64(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    // (153 * mm + 2) / 5 gives the days before a month: 0 for March, 31 for April, 61 for May. For
    // 2000-03-01, yy is 6800 and mm is 0: 1 + 0 + 2482000 + 1700 - 68 + 17 - 32045 = 2451605.
    return QDate::fromJulianDay(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                                32045);
}

} // namespace

QDate Statement::date(int i) const {
    bool isNull = false;
    return date(i, isNull);
}

QDate Statement::date(int i, bool& isNull) const {
    // Dates are stored as "yyyy-mm-dd"; read them without building a string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    isNull = !p;
    // The length is checked before the dashes, so no byte beyond the text is read. isNull lets a
    // caller tell NULL from text that is not a date, as both give an invalid QDate.
    if (!p || sqlite3_column_bytes(stmt_, i) != 10 || p[4] != '-' || p[7] != '-')
        return {};
    auto digits = [p](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            if (p[k] < '0' || p[k] > '9')
                return -1;
            v = v * 10 + (p[k] - '0');
        }
        return v;
    };
    return gregorianDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

bool Statement::boolean(int i) const { return integer(i) != 0; }

QByteArray Statement::blob(int i) const {
    // The engine returns no pointer for a blob of length zero, so an empty blob and NULL both give
    // a null array.
    const void* p = sqlite3_column_blob(stmt_, i);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, i))
             : QByteArray();
}

// Follows the stored type, not the declared one, so a date comes back as text. NULL gives an
// invalid QVariant, which bindVariant binds as NULL again.
QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(integer(i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: return QVariant(text(i));
    case SQLITE_BLOB: return QVariant(blob(i));
    default: return {};
    }
}
