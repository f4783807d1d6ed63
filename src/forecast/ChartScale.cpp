/*
 * Picks axis ticks by trying ever coarser steps until the count fits, for months and for amounts.
 * Both functions work on their arguments alone.
 */
#include "forecast/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace ChartScale {

std::vector<QDate> monthTicks(const QDate& from, const QDate& to, int maxTicks) {
    std::vector<QDate> ticks;
    if (!from.isValid() || !to.isValid() || to < from || maxTicks < 1)
        return ticks;
    QDate first(from.year(), from.month(), 1);
    if (first < from)
        first = first.addMonths(1);
    // If even the widest step gives too many ticks, its list is returned as it is.
    for (int step : {1, 2, 3, 6, 12, 24, 60, 120, 600}) {
        ticks.clear();
        // Counting months from year 0 ties the choice to the calendar: step 3 keeps January,
        // April, July and October.
        for (QDate d = first; d <= to; d = d.addMonths(1))
            if ((d.year() * 12 + d.month() - 1) % step == 0)
                ticks.push_back(d);
        if (static_cast<int>(ticks.size()) <= maxTicks)
            break;
    }
    return ticks;
}

std::vector<double> valueTicks(double low, double high, int maxTicks) {
    if (high < low)
        std::swap(low, high);
    maxTicks = std::max(1, maxTicks);
    const double span = std::max(high - low, 1.0);
    const double raw = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    // For 0 to 1300 and 6 ticks, raw is about 217 and power 100; 200 is too small, so step becomes
    // 250 and the ticks run from 0 to 1500.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw - 1e-9 * raw) {
            step = m * power;
            break;
        }
    const double start = std::floor(low / step + 1e-9) * step;
    std::vector<double> ticks;
    for (double v = start; ticks.size() < 2 || ticks.back() < high - 1e-9 * span; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : std::round(v / step) * step);
    return ticks;
}

} // namespace ChartScale
