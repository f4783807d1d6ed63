/*
 * Converts report values between their variant form, plain numbers, shown text, Qt variants and a
 * spreadsheet format code. Much of it leans on number(): formatting asks it whether a numeric
 * format can apply, and mixed comparisons ask it for a common scale. Two Money values are
 * compared, and Money is formatted as an amount, without a detour through double. The functions
 * keep no state; those that shape text for display take the regional settings as an argument.
 */
#include "printing/report/ReportValue.h"

#include "platform/RegionalText.h"

#include <algorithm>
#include <cmath>

namespace ReportValues {

namespace {

// std::visit picks one lambda per alternative by overload resolution. None of the lambdas is
// generic, so a new variant alternative that no lambda accepts stops the build instead of slipping
// through.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Hands a Money back unchanged and sends other kinds through number(). toText tests number(v)
// before it calls this, so the 0 for a value without a number does not appear there as a zero
// amount.
Money toMoney(const ReportValue& v) {
    if (const auto* m = std::get_if<Money>(&v))
        return *m;
    return Money::fromDouble(number(v).value_or(0));
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. Trailing zeros are
// dropped and nothing is grouped, so with a comma as separator 1234.50 becomes "1234,5".
QString plainNumber(double d, const Regional& regional) {
    QString s = QString::number(d, 'g', 15);
    if (regional.decimalSeparator != u'.')
        s.replace(u'.', regional.decimalSeparator);
    return s;
}

} // namespace

bool isNull(const ReportValue& v) { return std::holds_alternative<std::monostate>(v); }

bool truth(const ReportValue& v) {
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](qint64 i) { return i != 0; },
                          [](double d) { return d != 0; },
                          [](Money m) { return !m.isZero(); },
                          [](const QDate& d) { return d.isValid(); },
                          [](const QString& s) {
                              // The zero test is on the exact text: "0.0" or a single blank counts
                              // as true, while "FALSE" does not.
                              return !s.isEmpty() && s != u"0" &&
                                     s.compare(u"false", Qt::CaseInsensitive) != 0;
                          },
                          [](bool b) { return b; },
                      },
                      v);
}

std::optional<double> number(const ReportValue& v) {
    return std::visit(Overloaded{
                          [](std::monostate) -> std::optional<double> { return std::nullopt; },
                          [](qint64 i) -> std::optional<double> { return double(i); },
                          [](double d) -> std::optional<double> { return d; },
                          [](Money m) -> std::optional<double> { return m.toDouble(); },
                          [](const QDate&) -> std::optional<double> { return std::nullopt; },
                          [](const QString& s) -> std::optional<double> {
                              bool ok = false;
                              // Reads C notation whatever the regional settings are: "12.5" gives
                              // 12.5, but "12,5" and the empty text give nullopt.
                              const double d = s.toDouble(&ok);
                              return ok ? std::optional<double>(d) : std::nullopt;
                          },
                          [](bool b) -> std::optional<double> { return b ? 1 : 0; },
                      },
                      v);
}

int compare(const ReportValue& a, const ReportValue& b) {
    // A null against 5 gives 0 - 1 = -1, and two nulls give 0. The later steps can therefore rely
    // on both sides holding a value.
    if (isNull(a) || isNull(b))
        return int(!isNull(a)) - int(!isNull(b));
    if (std::holds_alternative<Money>(a) && std::holds_alternative<Money>(b)) {
        const auto o = std::get<Money>(a) <=> std::get<Money>(b);
        return o < 0 ? -1 : (o > 0 ? 1 : 0);
    }
    // Compared as integers because a double holds whole numbers exactly only up to 2^53; beyond
    // that, neighbours could look equal.
    if (std::holds_alternative<qint64>(a) && std::holds_alternative<qint64>(b)) {
        const qint64 x = std::get<qint64>(a), y = std::get<qint64>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (std::holds_alternative<QDate>(a) && std::holds_alternative<QDate>(b)) {
        const QDate &x = std::get<QDate>(a), &y = std::get<QDate>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One text operand makes the comparison textual even if it reads as a number: the text "10"
    // sorts before the number 9. A date against a number also ends up as text, because number()
    // has nothing for a date.
    const bool textual = std::holds_alternative<QString>(a) || std::holds_alternative<QString>(b);
    const auto x = number(a), y = number(b);
    if (!textual && x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    // Default settings rather than the user's, so that the order does not change with the regional
    // choices.
    const Regional plain;
    const int c = toText(a, {}, plain).compare(toText(b, {}, plain), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A format that does not suit the value is passed over, not reported: "money" on the text "abc"
// falls through to the plain form at the end, while the text "12.5" is shown as an amount.
QString toText(const ReportValue& v, const QString& format, const Regional& regional) {
    if (isNull(v))
        return {};
    if (format == u"money" && number(v))
        return RegionalText::formatCurrency(toMoney(v), regional);
    if (format == u"number" && number(v))
        return RegionalText::formatNumber(toMoney(v), regional, 2);
    // llround takes halves away from zero: 2.5 shows as "3" and -2.5 as "-3".
    if (format == u"integer" && number(v))
        return QString::number(std::llround(*number(v)));
    // Only texts need parsing here. A QDate gets its regional form in the visit below, and a text
    // that is no ISO date is shown unchanged.
    if (format == u"date") {
        if (const auto* s = std::get_if<QString>(&v)) {
            if (const auto d = RegionalText::parseIsoDate(*s))
                return RegionalText::formatDate(*d, regional);
        }
    }
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](qint64 i) { return QString::number(i); },
                          [&](double d) { return plainNumber(d, regional); },
                          [&](Money m) { return RegionalText::formatNumber(m, regional, 2); },
                          [&](const QDate& d) { return RegionalText::formatDate(d, regional); },
                          [](const QString& s) { return s; },
                          [](bool b) {
                              return b ? QStringLiteral("True") : QStringLiteral("False");
                          },
                      },
                      v);
}

// A round trip through fromVariant does not keep every type: money leaves as a double and a bool
// as text, and they come back as such.
QVariant toVariant(const ReportValue& v) {
    return std::visit(Overloaded{
                          [](std::monostate) { return QVariant(); },
                          [](qint64 i) { return QVariant(qlonglong(i)); },
                          [](double d) { return QVariant(d); },
                          [](Money m) { return QVariant(m.toDouble()); },
                          [](const QDate& d) { return QVariant(d); },
                          [](const QString& s) { return QVariant(s); },
                          [](bool b) {
                              return QVariant(b ? QStringLiteral("True")
                                                : QStringLiteral("False"));
                          },
                      },
                      v);
}

ReportValue fromVariant(const QVariant& v) {
    // Tested before the type, since a null variant can still carry a type id; a database NULL from
    // an integer column would otherwise turn into 0.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return qint64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::QDate: return v.toDate();
    default: return v.toString();
    }
}

// With "$" in front, two decimals and negatives in parentheses, the samples "$1,234.00" and
// "($1,234.00)" yield "$"#,##0.00;"($"#,##0.00")". The code itself keeps "," and "." whatever the
// settings, because number format codes are written that way in the file.
QString spreadsheetMoneyFormat(const Regional& regional) {
    const int decimals = std::clamp(regional.currencyDecimals, 0, 4);
    // A sample amount as the settings show it; what surrounds its digits
    // becomes literal text around the format's digit placeholders.
    QString digits = QStringLiteral("1") + regional.thousandSeparator + QStringLiteral("234");
    QString code = QStringLiteral("#,##0");
    if (decimals > 0) {
        digits += regional.decimalSeparator + QString(decimals, u'0');
        code += u'.' + QString(decimals, u'0');
    }
    const auto literal = [](QString s) -> QString {
        // A quote inside the text would end the quoted literal early.
        s.remove(u'"');
        return s.isEmpty() ? s : u'"' + s + u'"';
    };
    const auto section = [&](Money sample) -> QString {
        const QString shown = RegionalText::formatCurrency(sample, regional);
        // The search must find the digits exactly as formatCurrency writes them; if it does not,
        // the section is the bare digit code.
        const qsizetype at = shown.indexOf(digits);
        if (at < 0)
            return code;
        return literal(shown.left(at)) + code + literal(shown.mid(at + digits.size()));
    };
    // Spreadsheets show the second section's number without its sign, so the minus or parentheses
    // have to come from the literal text of the negative sample.
    return section(Money::fromUnits(1234)) + u';' + section(Money::fromUnits(-1234));
}

} // namespace ReportValues
