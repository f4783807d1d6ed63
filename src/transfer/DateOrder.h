#pragma once

#include "platform/Regional.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The usual orders in which files write the day, month and year of a date.
enum class DateOrder { Dmy, Mdy, Ymd };

namespace DateOrders {

// "dmy", "mdy", "ymd": the names the command line takes.
QString name(DateOrder order);
std::optional<DateOrder> fromName(const QString& name);

// The short date pattern of the order ("d/m/yyyy", ...); two- and four-digit
// years both read with it.
QString pattern(DateOrder order);

// How a message names the order: "day first (dd/mm/yyyy)".
QString describe(DateOrder order);

// A date text in that order, pieces split by "/", "-", "." or the user's
// separator; two-digit years fall into 1950..2049.
std::optional<QDate> read(QStringView text, DateOrder order, const Regional& regional);

// The file's own order, judged from every date text a reader met: when some
// text does not read in the user's short date format but all of them read in
// exactly one usual order, that order; otherwise none (they all read as the
// user writes dates, or no order or more than one reads them all).
std::optional<DateOrder> guess(const QStringList& dateTexts, const Regional& regional);

// The question that offers to read a file's dates in its own order.
QString offerText(const QString& fileName, DateOrder order, const Regional& regional);

} // namespace DateOrders
