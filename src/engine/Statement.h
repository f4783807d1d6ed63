#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class StatementCache;

// A prepared statement with bound parameters and typed getters. Forward-only:
// step() moves to the next row and returns false at the end.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    // With single, SQL holding more than one statement (anything but blanks and
    // comments after the first) is refused before it runs.
    Statement(sqlite3* db, const QString& sql, bool single);
    // A statement of the cache (Database::prepareCached): an idle one of the
    // same SQL is taken from it, and the statement goes back to it, reset and
    // unbound, when it ends.
    Statement(sqlite3* db, const QString& sql, std::weak_ptr<StatementCache> cache);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters by 1-based position or by name (":FileID").
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    // Value types of the layers above (Money) bind as the integer they store:
    // a free function sqlInteger(value) beside the type says which.
    template <typename T>
        requires requires(const T& v) {
            { sqlInteger(v) } -> std::convertible_to<qint64>;
        }
    Statement& bind(int index, const T& value) {
        return bind(index, static_cast<qint64>(sqlInteger(value)));
    }
    Statement& bind(int index, const QDate& value); // null when invalid
    Statement& bind(int index, const QByteArray& value);
    Statement& bindNull(int index);
    template <typename T> Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }
    template <typename T> Statement& bind(const char* name, const T& value) {
        return bind(parameterIndex(name), value);
    }
    Statement& bindNull(const char* name) { return bindNull(parameterIndex(name)); }
    // A text bound as null when empty (for nullable identifier columns).
    Statement& bindTextOrNull(int index, const QString& value);
    Statement& bindTextOrNull(const char* name, const QString& value) {
        return bindTextOrNull(parameterIndex(name), value);
    }

    // Binds a QVariant of type string, integer, bool, double, date or null.
    Statement& bindVariant(const char* name, const QVariant& value);
    Statement& bindVariant(int index, const QVariant& value);

    // The statement's parameters: 1-based, names with their prefix (":FileID");
    // empty for a nameless "?".
    int parameterCount() const;
    QString parameterName(int index) const;

    bool step();
    // Runs a statement that returns no rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    int columnIndex(const QString& name) const; // -1 when missing

    bool isNull(int i) const;
    // How the engine stored the column's value in the current row.
    enum class Storage { Null, Integer, Float, Text, Blob };
    Storage storage(int i) const;
    double real(int i) const;
    QString text(int i) const;
    // The column's UTF-8 bytes, valid until the next step (for callers that
    // share equal strings instead of converting each one).
    QByteArrayView utf8(int i) const;
    qint64 integer(int i) const;
    std::optional<qint64> optInteger(int i) const;
    QDate date(int i) const; // invalid when null
    // The same, telling a null from a text that is no date.
    QDate date(int i, bool& isNull) const;
    bool boolean(int i) const;
    QByteArray blob(int i) const;
    // The column as the engine stored it: null, qlonglong, double, QString or
    // QByteArray.
    QVariant value(int i) const;

private:
    void prepare(bool single);
    int parameterIndex(const char* name) const;
    // The storage of a text parameter, unbound so that it can be rewritten;
    // null when the parameter cannot be bound (out of range, statement running).
    std::string* textSlot(int index);
    Statement& bindSlot(int index, const std::string& slot);
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    // The UTF-8 of each text parameter, bound without a copy: rebinding a row's
    // texts allocates nothing once a slot holds its text. Sized once, so the
    // strings never move while the engine points at them.
    std::vector<std::string> texts_;
    std::weak_ptr<StatementCache> cache_;
};
