#pragma once

#include "data/Money.h"
#include "platform/Regional.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// Dates and amounts to text and back under the user's regional settings.
namespace RegionalText {

// Formats with pattern letters d, dd, m, mm, yy, yyyy; "/" stands for the
// separator, every other character is copied.
QString formatDate(const QDate& date, const QString& pattern, QChar separator);
// The user's short date format.
QString formatDate(const QDate& date, const Regional& regional);
// The fixed form "yyyy-mm-dd" used in storage and scripts.
QString isoDate(const QDate& date);

// Reads a date written in the order of the pattern (d, m, y in any order),
// pieces split by the separator. Two-digit years fall into 1950..2049. Empty
// when the text is not a valid date.
std::optional<QDate> parseDate(QStringView text, const QString& pattern, QChar separator);
std::optional<QDate> parseDate(QStringView text, const Regional& regional);
std::optional<QDate> parseIsoDate(const QString& text);

// Amount with thousands separators and the currency symbol placed by the
// regional positive or negative currency format.
QString formatCurrency(Money amount, const Regional& regional);
// Amount with the regional decimal separator, no thousands separators.
QString formatNumber(Money amount, const Regional& regional, int decimals = 2);
// Reads an amount typed by the user: optional currency symbol, thousands
// separators, the regional decimal separator, a sign or parentheses.
std::optional<Money> parseAmount(const QString& text, const Regional& regional);

} // namespace RegionalText
