/*
 * Turns typed filter values into SQL condition lines with named bound parameters and refreshes the
 * register view with them. build() hands the criteria one after the other to a single Builder,
 * which splits a value into terms, renders each term by the kind of its column and stops at the
 * first text it cannot read. Text conditions call a case folding SQL function, so prepare() must
 * have run on the connection before such a query does; apply() keeps that order. One table ties
 * the fields to their names, labels, columns and kinds.
 */
#include "app/RegisterFilter.h"

#include "data/RegisterView.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "platform/RegionalText.h"

#include <QLocale>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace RegisterFilter {

namespace {

struct FieldInfo {
    Field field;
    const char* name;
    const char* label;
    const char* column; // the view's SQL column
    Kind kind;
};

// info() indexes this table with the enum's numeric value, so the rows must stand in the order of
// Field. A row out of place would still compile but filter a different column.
constexpr FieldInfo kFields[FieldCount] = {
    {Field::TransDate, "TransDate", "Date", "Register.TransDate", Kind::Date},
    {Field::Expense, "Expense", "Expense", "Register.Expense", Kind::Boolean},
    {Field::Print, "Print", "Print", "Register.Print", Kind::Boolean},
    {Field::PayType, "PayType", "Pay Type", "Paytype.PayType", Kind::Text},
    {Field::CheckNo, "CheckNo", "Chk #", "Register.CheckNo", Kind::Number},
    {Field::Payee, "Payee", "Payee", "Payee.Payee", Kind::Text},
    {Field::Memo, "Memo", "Memo", "Memo.Memo", Kind::Text},
    {Field::Amount, "Amount", "Amount", "Register.Amount", Kind::Amount},
    {Field::ClearDate, "ClearDate", "Cleared", "Register.ClearDate", Kind::Date},
};

const FieldInfo& info(Field f) {
    return kFields[static_cast<int>(f)];
}

constexpr const char* kFoldFunction = "ledgerine_fold";

// By default SQLite's LIKE ignores case for ASCII letters only. The column is therefore folded
// here by Qt's Unicode rules, and term() folds the pattern the same way, so "MÜLLER" and "müller"
// meet as "müller".
void foldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // NULL stays NULL, which makes LIKE yield NULL: a row without a value does not match a text
    // pattern, not even "%".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text call may convert the value to UTF-8, so it comes before the byte count, which then
    // belongs to the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toCaseFolded().toUtf8();
    // folded is destroyed when this function returns, so SQLite is told to take its own copy.
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

// "%" stays a wildcard only where the user typed a pattern; "_" is always a
// plain character.
QString escapeLike(const QString& text, bool keepPercent) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The backslash needs escaping as well, because term() names it as the ESCAPE character.
        // "a_b" becomes "a\_b" and matches a real underscore only.
        if (c == u'\\' || c == u'_' || (c == u'%' && !keepPercent))
            out += u'\\';
        out += c;
    }
    return out;
}

std::optional<QDate> readDate(const QString& text, const Regional& regional) {
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$"));
    // Only text shaped like 2024-3-5 is offered to the ISO parser; if that gives nothing, the
    // regional parser still gets its turn.
    if (iso.match(text).hasMatch())
        if (const auto d = RegionalText::parseIsoDate(text))
            return d;
    return RegionalText::parseDate(text, regional);
}

std::optional<double> readNumber(const QString& text, const Regional& regional) {
    QString t = text;
    // With a comma as the decimal separator, "12,5" becomes "12.5" for the C locale. "1.234,50"
    // becomes "1.234.50", which is no number, so the untouched text goes on to the amount parser.
    t.replace(regional.decimalSeparator, u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok)
        return v;
    if (const auto m = RegionalText::parseAmount(text, regional))
        return m->toDouble();
    return std::nullopt;
}

std::optional<Money> readAmount(const QString& text, const Regional& regional) {
    if (const auto m = Money::parse(text, regional.decimalSeparator))
        return m;
    return RegionalText::parseAmount(text, regional);
}

std::optional<bool> readBoolean(const QString& text) {
    static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"),
                                    QStringLiteral("t"), QStringLiteral("y"), QStringLiteral("1")};
    static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"),
                                   QStringLiteral("f"), QStringLiteral("n"), QStringLiteral("0")};
    // The lists hold lower case only. A word in neither list gives no value instead of false, so
    // that term() can report it.
    const QString t = text.toLower();
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

// Serves one build() call: the parameter counter runs on from criterion to criterion, while
// params_ is refilled for each. The Regional is held by reference and must outlive the Builder.
class Builder {
public:
    Builder(const Regional& regional, Match match) : regional_(regional), match_(match) {}

    // One condition line for the criterion, or an error.
    std::optional<RegisterQuery::Condition> criterion(const Criterion& c) {
        const FieldInfo& f = info(c.field);
        // The returned condition carries only its own parameters, so those of the criterion before
        // have to go.
        params_.clear();
        QStringList parts;
        const QString value = c.value.trimmed();
        if (!value.isEmpty()) {
            QStringList alternatives;
            // Splitting at "or" first is what makes "and" bind tighter: "a or b and c" becomes
            // ((a) OR (b AND c)). Both words need white space on either side, so "Oregon" and
            // "Anderson" stay whole.
            for (const QString& alternative : value.split(orWord(), Qt::SkipEmptyParts)) {
                QStringList all;
                for (const QString& raw : alternative.split(andWord(), Qt::SkipEmptyParts)) {
                    const auto t = term(f, raw.trimmed());
                    // One unreadable term gives up the whole criterion; term() has filled in error
                    // by then.
                    if (!t)
                        return std::nullopt;
                    all << *t;
                }
                alternatives << u'(' + all.join(QStringLiteral(" AND ")) + u')';
            }
            parts << u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
        }
        // The range is joined to the value with AND, and a single bound is enough: From 10 with an
        // empty To adds just "(Register.CheckNo >= :f1)".
        if (hasRange(c.field)) {
            for (const auto& [text, op] :
                 {std::pair{c.from.trimmed(), ">="}, std::pair{c.to.trimmed(), "<="}}) {
                if (text.isEmpty())
                    continue;
                const auto v = boundValue(f, text);
                if (!v)
                    return std::nullopt;
                parts << QStringLiteral("(%1 %2 %3)")
                             .arg(QLatin1String(f.column), QLatin1String(op), bind(*v));
            }
        }
        // A blank criterion gives an empty line, not nullopt, so build() can tell "nothing typed"
        // from an error.
        if (parts.isEmpty())
            return RegisterQuery::Condition{};
        return RegisterQuery::Condition{
            QStringLiteral("AND (") + parts.join(QStringLiteral(" AND ")) + u')', params_};
    }

    // Meaningful only after criterion() has returned nothing; a later success does not clear it.
    QString error;

private:
    static const QRegularExpression& orWord() {
        static const QRegularExpression re(QStringLiteral("\\s+or\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
        return re;
    }
    static const QRegularExpression& andWord() {
        static const QRegularExpression re(QStringLiteral("\\s+and\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
        return re;
    }

    // Returns the placeholder for the SQL text and records its value in the same step, so a call
    // whose result is not put into the condition would leave a parameter without a placeholder.
    QString bind(const QVariant& value) {
        const QString name = QStringLiteral(":f%1").arg(++count_);
        params_.append({name, value});
        return name;
    }

    // The result type lets term() return this call directly; boundValue() has another result type
    // and returns nullopt on its own.
    std::optional<QString> fail(const FieldInfo& f, const QString& text, const char* what) {
        error = QStringLiteral("%1: \"%2\" is not %3.")
                    .arg(QLatin1String(f.label), text, QLatin1String(what));
        return std::nullopt;
    }

    // The value a range bound compares with.
    std::optional<QVariant> boundValue(const FieldInfo& f, const QString& text) {
        switch (f.kind) {
        case Kind::Date:
            // Bound as ISO text, the same form term() uses for a single date. ISO text sorts in
            // date order, which is what >= and <= need.
            if (const auto d = readDate(text, regional_))
                return QVariant(RegionalText::isoDate(*d));
            fail(f, text, "a valid date");
            return std::nullopt;
        case Kind::Number:
            if (const auto n = readNumber(text, regional_))
                return QVariant(*n);
            fail(f, text, "a valid number");
            return std::nullopt;
        case Kind::Amount:
            // raw() is a whole number in the column's own unit, so 12.50 is bound as 125000 and
            // the bounds are compared exactly, without the tolerance a single term has.
            if (const auto m = readAmount(text, regional_))
                return QVariant(static_cast<qlonglong>(m->raw()));
            fail(f, text, "a valid amount");
            return std::nullopt;
        // criterion() asks for bounds only where hasRange() allows them, which leaves these kinds
        // out.
        case Kind::Boolean:
        case Kind::Text:
            break;
        }
        return QVariant(text);
    }

    std::optional<QString> term(const FieldInfo& f, const QString& text) {
        const QString column = QLatin1String(f.column);
        // Tested before the kind is looked at, so the word works for every column. In text columns
        // an empty string counts as missing too.
        if (text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
            if (f.kind == Kind::Text)
                return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
            return column + QStringLiteral(" IS NULL");
        }
        switch (f.kind) {
        case Kind::Text: {
            // A typed "%" overrides the Match setting: "%smith" finds values ending in smith even
            // under Anywhere. Without one, "smith" becomes smith for Exact, %smith% for Anywhere
            // and smith% for Start.
            QString pattern;
            if (text.contains(u'%'))
                pattern = escapeLike(text, true);
            else if (match_ == Match::Exact)
                pattern = escapeLike(text, false);
            else if (match_ == Match::Anywhere)
                pattern = u'%' + escapeLike(text, false) + u'%';
            else
                pattern = escapeLike(text, false) + u'%';
            return QStringLiteral("%1(%2) LIKE %3 ESCAPE '\\'")
                .arg(QLatin1String(kFoldFunction), column, bind(pattern.toCaseFolded()));
        }
        case Kind::Boolean: {
            const auto b = readBoolean(text);
            if (!b)
                return fail(f, text, "True or False");
            // A NULL flag counts as false: it fails "<> 0", and COALESCE turns it into 0. True and
            // False together thus cover every row.
            return *b ? column + QStringLiteral(" <> 0")
                      : QStringLiteral("COALESCE(%1, 0) = 0").arg(column);
        }
        case Kind::Date: {
            const auto d = readDate(text, regional_);
            if (!d)
                return fail(f, text, "a valid date");
            return column + QStringLiteral(" = ") + bind(RegionalText::isoDate(*d));
        }
        case Kind::Number: {
            const auto n = readNumber(text, regional_);
            if (!n)
                return fail(f, text, "a valid number");
            // The typed number is bound as a double, hence a tolerance instead of "=". Rows with
            // NULL drop out, since ABS of NULL is NULL.
            return QStringLiteral("ABS(%1 - %2) < 0.0001").arg(column, bind(*n));
        }
        case Kind::Amount: {
            // Read as a double, unlike a range bound, so digits beyond the fourth decimal still
            // count: 12.5 matches only the stored 125000, while 12.50004 gives 125000.4 and
            // matches both 125000 and 125001.
            const auto n = readNumber(text, regional_);
            if (!n)
                return fail(f, text, "a valid amount");
            // Amounts are stored in ten-thousandths: 1 is the tolerance of 0.0001.
            return QStringLiteral("ABS(%1 - %2) < 1").arg(column, bind(*n * Money::Scale));
        }
        }
        return std::nullopt;
    }

    const Regional& regional_;
    Match match_;
    // Not reset between criteria, because their lines end up in one WHERE part, where equal names
    // would share one value.
    int count_ = 0;
    QVector<QPair<QString, QVariant>> params_;
};

} // namespace

Kind kindOf(Field field) {
    return info(field).kind;
}
QString fieldName(Field field) {
    return QLatin1String(info(field).name);
}
QString fieldLabel(Field field) {
    return QLatin1String(info(field).label);
}

std::optional<Field> fieldFromName(const QString& name) {
    for (const FieldInfo& f : kFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.field;
    return std::nullopt;
}

// criterion() relies on this as well: From and To typed for a Boolean or Text column are ignored
// without an error.
bool hasRange(Field field) {
    const Kind k = kindOf(field);
    return k == Kind::Date || k == Kind::Number || k == Kind::Amount;
}

bool Entries::isEmpty() const {
    for (const Criterion& c : criteria)
        if (!c.isEmpty())
            return false;
    return true;
}

// All or nothing: the first criterion that cannot be read clears the conditions gathered so far
// and names its field, so a result with an error never carries half a filter.
Result build(const Entries& entries, const Regional& regional) {
    Result result;
    Builder builder(regional, entries.match);
    // Each line starts with AND, so criteria narrow one another, even two on the same field.
    for (const Criterion& c : entries.criteria) {
        const auto condition = builder.criterion(c);
        if (!condition) {
            result.conditions.clear();
            result.error = builder.error;
            result.errorField = c.field;
            return result;
        }
        if (!condition->line.isEmpty())
            result.conditions.append(*condition);
    }
    return result;
}

// SQLite keeps such functions per connection, so each newly opened one needs this call. Repeating
// it replaces the earlier registration.
void prepare(const Database& db) {
    // The deterministic flag holds because the result depends on the argument alone.
    const int rc = sqlite3_create_function_v2(db.handle(), kFoldFunction, 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                              &foldFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw EngineError(QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
}

void apply(const Database& db, RegisterView& view, const QVector<RegisterQuery::Condition>& filter,
           const QString& sortSetting) {
    // The fold function must exist before the refresh runs a query that calls it, and the filter
    // must be set before the refresh that is to use it.
    prepare(db);
    view.query().setFilter(filter);
    view.RefreshRegister();
    view.ApplySortOrder(sortSetting);
}

} // namespace RegisterFilter
