#pragma once

#include "data/Money.h"
#include "transfer/DateOrder.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The dates and amounts of bank statements, written the many ways banks write
// them.
namespace CsvValues {

// An amount with decimal as its decimal separator ("." or ","); the other of
// the two, "'", blanks and no-break spaces group the digits (three after each
// grouping mark). Currency signs and codes before or after the digits are
// left out; a leading or trailing minus, parentheses or "DR" make it
// negative, "CR" and "+" leave it positive. Empty when it does not read.
std::optional<Money> readAmount(QStringView text, QChar decimal);

// The decimal separator the amounts use: the later of "." and "," in an
// amount that has both, the one that occurs once not followed by exactly
// three digits, or the other of a mark that occurs twice; fallback when no
// amount tells.
QChar detectDecimal(const QList<QStringView>& amounts, QChar fallback);

// A date in that order of day, month and year: pieces separated by "/", ".",
// "-", blanks or a comma, or none at all (six or eight digits); two- or
// four-digit years (two-digit years fall into 1950..2049); a month name or its
// abbreviation in English, German, French, Spanish, Italian or Dutch stands
// for the month wherever it is ("23-Jan-15", "Jan 23, 2015"). A time after the
// date is left out.
std::optional<QDate> readDate(QStringView text, DateOrder order);

// The orders that read every one of the (non-empty) texts, in the order Dmy,
// Mdy, Ymd.
QList<DateOrder> ordersReadingAll(const QList<QStringView>& dates);

} // namespace CsvValues
