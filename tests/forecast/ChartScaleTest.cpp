/*
 * Checks the tick positions for the date and amount axes of a chart with tables of ranges and
 * expected ticks. The results are turned into one line of text, so a failed case shows the whole
 * scale at once.
 */
#include "forecast/ChartScale.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList shown(const std::vector<QDate>& dates) {
    QStringList out;
    for (const QDate& d : dates)
        out << d.toString(Qt::ISODate);
    return out;
}

// Twelve significant digits hide binary rounding (0.30000000000000004 shows as 0.3) and keep
// values such as 100000 out of exponent form.
QStringList shown(const std::vector<double>& values) {
    QStringList out;
    for (double v : values)
        out << QString::number(v, 'g', 12);
    return out;
}

} // namespace

TEST(ChartScale, DateTicksFallOnMonthStarts) {
    const struct {
        QDate from, to;
        int most;
        const char* ticks;
    } cases[] = {
        // A range starting mid-month begins at the next first.
        {{2026, 9, 16}, {2026, 12, 16}, 8, "2026-10-01 2026-11-01 2026-12-01"},
        {{2026, 9, 1}, {2026, 10, 31}, 8, "2026-09-01 2026-10-01"},
        {{2026, 12, 2}, {2026, 12, 31}, 8, ""},
        // A year and a quarter: every second month, counted from January.
        {{2025, 12, 16}, {2027, 3, 16}, 8,
         "2026-01-01 2026-03-01 2026-05-01 2026-07-01 2026-09-01 2026-11-01 2027-01-01 2027-03-01"},
        // Many years: every first of January of every second year.
        {{2010, 5, 5}, {2026, 12, 16}, 8,
         "2012-01-01 2014-01-01 2016-01-01 2018-01-01 2020-01-01 2022-01-01 2024-01-01 2026-01-01"},
        {{2026, 12, 16}, {2026, 1, 1}, 8, ""},
    };
    // The limit of 8 sets the step: January 2026 to March 2027 has 15 month starts, so every
    // second one is taken, which gives 8. A range without a first of the month, or one that runs
    // backwards, gives no ticks.
    for (const auto& c : cases)
        EXPECT_EQ(shown(ChartScale::monthTicks(c.from, c.to, c.most)).join(u' '),
                  QString::fromLatin1(c.ticks))
            << c.from.toString(Qt::ISODate).toStdString();
}

TEST(ChartScale, ValueTicksAreRoundAndCoverTheRange) {
    const struct {
        double low, high;
        const char* ticks;
    } cases[] = {
        {0, 9347.45, "0 2000 4000 6000 8000 10000"},
        {-30, 250, "-50 0 50 100 150 200 250"},
        {0, 0, "0 0.2"}, // an empty range still shows a scale
        {98900, 119058.68, "95000 100000 105000 110000 115000 120000"},
        {-1234.5, -10, "-1250 -1000 -750 -500 -250 0"},
    };
    // The 6 guides the step but is no hard limit: -30 to 250 gets seven ticks, 50 apart.
    for (const auto& c : cases)
        EXPECT_EQ(shown(ChartScale::valueTicks(c.low, c.high, 6)).join(u' '),
                  QString::fromLatin1(c.ticks))
            << c.low << ".." << c.high;
}
