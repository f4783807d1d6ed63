#pragma once

#include "data/RegisterQuery.h"
#include "platform/Regional.h"

#include <QList>
#include <QString>
#include <optional>

class Database;
class RegisterView;

// The register filter: what the user typed for the view's columns, turned into
// condition lines of the view's WHERE part. Typed values travel only as bound
// parameters.
//
// A value is a list of terms joined by the words "or" and "and" ("and" binds
// first); the term "null" stands for an empty value. Text matches without
// regard to case: by default values that start with the term, or with Exact
// the whole value, or with Anywhere any part; a term with "%" is a pattern
// ("%" any text) that must match the whole value. Numbers match within
// 0.0001, dates exactly, Booleans as "True"/"False" (also "Yes"/"No").
// Dates, numbers and amounts also take a range: From and To, both inclusive.
namespace RegisterFilter {

// In the view's column order.
enum class Field { TransDate, Expense, Print, PayType, CheckNo, Payee, Memo, Amount, ClearDate };
constexpr int FieldCount = 9;
enum class Kind { Date, Boolean, Text, Number, Amount };

Kind kindOf(Field field);
// The view's column name: "TransDate", "PayType", ...
QString fieldName(Field field);
// The label the dialog shows: "Date", "Expense", "Print", "Pay Type", "Chk #", ...
QString fieldLabel(Field field);
// From a column name, letter case ignored.
std::optional<Field> fieldFromName(const QString& name);
bool hasRange(Field field);

enum class Match { Start, Exact, Anywhere };

struct Criterion {
    Field field = Field::Payee;
    QString value;
    QString from; // ranges only
    QString to;
    bool isEmpty() const {
        return value.trimmed().isEmpty() && from.trimmed().isEmpty() && to.trimmed().isEmpty();
    }
};

struct Entries {
    QList<Criterion> criteria;
    Match match = Match::Start;
    bool isEmpty() const;
};

struct Result {
    QVector<RegisterQuery::Condition> conditions;
    QString error; // empty when every value was understood
    std::optional<Field> errorField;
    bool ok() const { return error.isEmpty(); }
};
// Dates are read in the user's short date format or as "yyyy-mm-dd", amounts
// with the user's decimal separator or ".".
Result build(const Entries& entries, const Regional& regional);

// Puts the conditions into the view's WHERE part, refreshes it (the totals stay
// those of the whole file) and applies the sort setting. No conditions restore
// the unfiltered view.
void apply(const Database& db, RegisterView& view, const QVector<RegisterQuery::Condition>& filter,
           const QString& sortSetting);

// Makes the case folding function the conditions call known to the
// connection; apply() does this itself.
void prepare(const Database& db);

} // namespace RegisterFilter
