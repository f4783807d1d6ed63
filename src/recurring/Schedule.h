#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// The repeat kinds of recurring transactions and the date arithmetic that moves
// an item's NextDate one period on.
//
// Dates in the calendar operations are day numbers: day 0 is 30 December 1899
// and a fractional part is a time of day, carried through unchanged.
namespace Schedule {

// The eleven repeat kinds in the order the add/edit dialog offers them.
const QStringList& repeatKinds();
inline const QString Once = QStringLiteral("Once");
inline const QString Disabled = QStringLiteral("Disabled");
inline const QString Monthly = QStringLiteral("Monthly"); // the kind of a new item

// One of the eleven texts, compared exactly ("monthly" is none of them).
bool isRepeatKind(const QString& repeat);
// A kind whose next date lies after the current one: every kind except "Once",
// "Disabled" and texts that are no kind.
bool advances(const QString& repeat);
// Whether an item has occurrences at all: a date and a kind that either
// happens once or moves on. "Disabled" and texts that are no kind leave the
// date where it is, so such an item would repeat one date forever: it has none.
bool hasOccurrences(const QString& repeat, const QDate& nextDate);

double AddDays(double n, double d);
double AddWeeks(double n, double d);
// Whole months of n move the month; the day is cut to the new month's length
// (31 January + 1 = 28 or 29 February). Each month of a fractional part counts
// 30 days.
double AddMonths(double n, double d);
double AddQuarters(double n, double d);
// 29 February becomes 28 February in a common year; a fractional part of n
// counts 365.25 days per year.
double AddYears(double n, double d);

double toDayNumber(const QDate& date);
QDate fromDayNumber(double d); // the whole day

// The date after d by the repeat kind; d itself for "Once", "Disabled" and any
// text that is no kind.
QDate nextDate(const QString& repeat, const QDate& d);

// Moves the reoccur row's NextDate one period on by its Repeat and writes the
// row, also when the date stays. Returns the NextDate the row now has; invalid
// when there is no such row or it has no date.
QDate AdvanceNextDate(const Database& db, const QString& reoccurId);

} // namespace Schedule
