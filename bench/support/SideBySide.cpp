/*
 * Times two callables in turn, one pair per round, and divides the median of the first by that of
 * the second, so a few outlying runs barely move the result.
 */
#include "SideBySide.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double timed(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return static_cast<double>(t.nsecsElapsed());
}

} // namespace

double sideBySideRatio(const std::function<void()>& operation,
                       const std::function<void()>& baseline, int pairs) {
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < pairs; ++i) {
        ours.push_back(timed(operation));
        theirs.push_back(timed(baseline));
    }
    const double base = median(theirs);
    return base > 0 ? median(ours) / base : 0;
}
