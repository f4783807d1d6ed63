#pragma once

#include <QDate>
#include <vector>

// Where the balance chart puts its ticks: dates on the first of a month, so
// that a day reads against the month it belongs to, and amounts on round
// figures.
namespace ChartScale {

// The firsts of the month from `from` to `to` (both included), every first
// when that gives at most maxTicks, else every second, third, sixth or
// twelfth month, counted from January so the same months show whatever the
// range.
std::vector<QDate> monthTicks(const QDate& from, const QDate& to, int maxTicks = 8);

// Round figures (1, 2, 2.5 or 5 times a power of ten apart) from at or below
// low to at or above high, at most maxTicks + 1 of them; zero is always one of
// them when it lies in the range.
std::vector<double> valueTicks(double low, double high, int maxTicks = 6);

} // namespace ChartScale
