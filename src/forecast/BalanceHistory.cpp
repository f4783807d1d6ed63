/*
 * Turns a file's register rows into two date-ordered lists of day-end balances, one by transaction
 * date and one by clearing date. The database sums the rows per day, and the loader adds those
 * sums up from the file's opening balance. Lookups then search the lists without touching the
 * database, and the points for a date range are built from the same lookups. All of it relies on
 * both lists staying in ascending date order.
 */
#include "forecast/BalanceHistory.h"

#include "engine/Database.h"

#include <algorithm>

namespace {

// Finds the first day later than date and steps back one, so a day's own change is included. With
// changes on the 3rd and the 10th, the 7th gives the 3rd's balance, the 10th its own, and the 2nd
// gives begin.
Money after(const std::vector<BalanceHistory::Day>& days, Money begin, const QDate& date) {
    const auto it = std::upper_bound(
        days.begin(), days.end(), date,
        [](const QDate& d, const BalanceHistory::Day& day) { return d < day.date; });
    return it == days.begin() ? begin : std::prev(it)->balance;
}

std::vector<BalanceHistory::Day> accumulate(Statement& s, Money begin) {
    std::vector<BalanceHistory::Day> days;
    Money running = begin;
    while (s.step()) {
        running += moneyAt(s, 1);
        days.push_back({s.date(0), running});
    }
    return days;
}

} // namespace

BalanceHistory BalanceHistory::load(const Database& db, const QString& fileId) {
    BalanceHistory h;
    Statement begin = db.prepare(QStringLiteral("SELECT BeginBal FROM file WHERE FileID = ?1"));
    begin.bind(1, fileId);
    if (begin.step())
        h.beginBal_ = moneyAt(begin, 0);

    // Per day: the running balance's contribution and the Actual total's (the
    // two differ only for an expense whose pay type row is missing).
    Statement days = db.prepare(QStringLiteral(
        "SELECT Register.TransDate, "
        "SUM(CASE WHEN Register.Expense = 0 THEN Register.Amount "
        "WHEN Paytype.PayType = 'Void' THEN 0 ELSE -Register.Amount END), "
        "SUM(CASE WHEN Register.Expense <> 1 THEN Register.Amount "
        "WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' THEN 0 "
        "ELSE -Register.Amount END) "
        "FROM Register LEFT OUTER JOIN Paytype ON (Register.PayTypeID = Paytype.PayTypeID) "
        "WHERE Register.FileID = ?1 AND Register.TransDate IS NOT NULL "
        "GROUP BY Register.TransDate ORDER BY Register.TransDate"));
    days.bind(1, fileId);
    // Both sums start from the opening balance but stay separate: an expense of 50 whose pay type
    // row is missing lowers running by 50 and leaves actual_ as it was.
    Money running = h.beginBal_;
    h.actual_ = h.beginBal_;
    while (days.step()) {
        running += moneyAt(days, 1);
        h.actual_ += moneyAt(days, 2);
        // The query's ORDER BY makes this list ascending, which the binary search and firstDate()
        // depend on.
        h.register_.push_back({days.date(0), running});
    }

    Statement bank = db.prepare(QStringLiteral(
        "SELECT Register.ClearDate, "
        "SUM(CASE WHEN Register.Expense <> 1 THEN Register.Amount "
        "WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' THEN 0 "
        "ELSE -Register.Amount END) "
        "FROM Register LEFT OUTER JOIN Paytype ON (Register.PayTypeID = Paytype.PayTypeID) "
        "WHERE Register.FileID = ?1 AND Register.ClearDate IS NOT NULL "
        "GROUP BY Register.ClearDate ORDER BY Register.ClearDate"));
    bank.bind(1, fileId);
    h.bank_ = accumulate(bank, h.beginBal_);
    return h;
}

// The front of each list is its earliest day, so comparing the two fronts is enough.
QDate BalanceHistory::firstDate() const {
    QDate first;
    if (!register_.empty())
        first = register_.front().date;
    if (!bank_.empty() && (!first.isValid() || bank_.front().date < first))
        first = bank_.front().date;
    return first;
}

Money BalanceHistory::balanceOn(const QDate& date) const {
    return after(register_, beginBal_, date);
}

Money BalanceHistory::bankOn(const QDate& date) const {
    return after(bank_, beginBal_, date);
}

std::vector<BalanceHistory::Point> BalanceHistory::between(const QDate& from,
                                                           const QDate& to) const {
    std::vector<Point> points;
    if (!from.isValid() || !to.isValid() || to < from)
        return points;
    std::vector<QDate> dates{from};
    // The bounds are strict because from and to are added on their own, whether or not anything
    // changed on them.
    for (const auto* days : {&register_, &bank_})
        for (const Day& d : *days)
            if (d.date > from && d.date < to)
                dates.push_back(d.date);
    // A range of a single day yields one point, not two.
    if (to > from)
        dates.push_back(to);
    // A day found in both lists was pushed twice; unique() drops only neighbours, so the sort has
    // to come first.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    points.reserve(dates.size());
    for (const QDate& d : dates)
        points.push_back({d, balanceOn(d), bankOn(d)});
    return points;
}
