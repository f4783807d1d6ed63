/*
 * Turns a repeat kind into date arithmetic and applies it to stored items. AdvanceNextDate reads a
 * row's date and kind, nextDate picks a rule by the kind's text, and the rule's operation works on
 * a day number that is turned back into a date at the end. The operations share one signature,
 * count first and day second, so that the rule table can point to them.
 */
#include "recurring/Schedule.h"

#include "engine/Database.h"

#include <cmath>

namespace Schedule {

namespace {

const qint64 kEpoch = QDate(1899, 12, 30).toJulianDay();

bool isLeapYear(int year) {
    return QDate::isLeapYear(year);
}

// Truncating toward zero lets the two parts keep the sign and add up to the value: -1.5 splits
// into -1 and -0.5.
double wholePart(double v) {
    return std::trunc(v);
}
double fraction(double v) {
    return v - std::trunc(v);
}

} // namespace

const QStringList& repeatKinds() {
    static const QStringList kinds = {
        Once,
        QStringLiteral("Weekly"),
        QStringLiteral("Biweekly"),
        QStringLiteral("15 Days"),
        QStringLiteral("28 Days"),
        QStringLiteral("30 Days"),
        Monthly,
        QStringLiteral("Bimonthly"),
        QStringLiteral("Quarterly"),
        QStringLiteral("Annually"),
        Disabled,
    };
    return kinds;
}

bool isRepeatKind(const QString& repeat) {
    return repeatKinds().contains(repeat);
}

bool advances(const QString& repeat) {
    return repeat != Once && repeat != Disabled && isRepeatKind(repeat);
}

bool hasOccurrences(const QString& repeat, const QDate& nextDate) {
    return nextDate.isValid() && (repeat == Once || advances(repeat));
}

double toDayNumber(const QDate& date) {
    return static_cast<double>(date.toJulianDay() - kEpoch);
}

// Floor, unlike a bare cast, also rounds down before day 0: -0.5 becomes day -1, 29 December 1899.
QDate fromDayNumber(double d) {
    return QDate::fromJulianDay(kEpoch + static_cast<qint64>(std::floor(d)));
}

double AddDays(double n, double d) {
    return d + n;
}

double AddWeeks(double n, double d) {
    return d + 7 * n;
}

double AddMonths(double n, double d) {
    const QDate date = fromDayNumber(wholePart(d));
    int year = date.year();
    int month = date.month();
    int day = date.day();
    const int c = month + static_cast<int>(wholePart(n));
    // c counts months from January of the starting year. November + 3 gives 14: one year on, month
    // 2. For 24, (c - 1) / 12 keeps the year step at 1 and the remainder 0 is read as December.
    if (c > 12) {
        year += (c - 1) / 12;
        month = c % 12 == 0 ? 12 : c % 12;
    } else if (c < 1) {
        // January - 1 gives c = 0: one year back, December. c = -12 goes two years back, again to
        // December.
        year += c / 12 - 1; // division truncates toward zero
        month = 12 - (-c % 12);
    } else {
        month = c;
    }
    if (month == 2)
        day = qMin(day, isLeapYear(year) ? 29 : 28);
    else if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31)
        day = 30;
    // 10 March with n = 1.5 becomes 10 April plus 15 days, 25 April.
    return toDayNumber(QDate(year, month, day)) + fraction(n) * 30 + fraction(d);
}

double AddQuarters(double n, double d) {
    return AddMonths(3 * n, d);
}

double AddYears(double n, double d) {
    const QDate date = fromDayNumber(wholePart(d));
    const int year = date.year() + static_cast<int>(wholePart(n));
    int day = date.day();
    if (date.month() == 2 && day == 29 && !isLeapYear(year))
        day = 28;
    return toDayNumber(QDate(year, date.month(), day)) + fraction(n) * 365.25 + fraction(d);
}

QDate nextDate(const QString& repeat, const QDate& d) {
    if (!d.isValid())
        return d;
    struct Rule {
        const char* repeat;
        double (*op)(double, double);
        double count;
    };
    // Holds the kinds of repeatKinds() except Once and Disabled. A kind added only to that list
    // would pass advances() while its date stayed put.
    static const Rule rules[] = {
        {"Weekly", AddWeeks, 1},     {"Biweekly", AddWeeks, 2},     {"15 Days", AddDays, 15},
        {"28 Days", AddDays, 28},    {"30 Days", AddDays, 30},      {"Monthly", AddMonths, 1},
        {"Bimonthly", AddMonths, 2}, {"Quarterly", AddQuarters, 1}, {"Annually", AddYears, 1},
    };
    for (const Rule& r : rules)
        if (repeat == QLatin1String(r.repeat))
            return fromDayNumber(r.op(r.count, toDayNumber(d)));
    return d;
}

QDate AdvanceNextDate(const Database& db, const QString& reoccurId) {
    Statement read =
        db.prepare(QStringLiteral("SELECT NextDate, \"Repeat\" FROM reoccur WHERE ReoccurID = ?1"));
    read.bind(1, reoccurId);
    if (!read.step())
        return {};
    // The step starts from the stored date, not from today, so an overdue item moves one period
    // per call.
    const QDate next = nextDate(read.text(1), read.date(0));
    db.prepare(QStringLiteral("UPDATE reoccur SET NextDate = ?1 WHERE ReoccurID = ?2"))
        .bind(1, next)
        .bind(2, reoccurId)
        .exec();
    return next;
}

} // namespace Schedule
