/*
 * Projects a balance forward by expanding recurring items into dated occurrences up to an end
 * date. The occurrences are sorted first, then given running balances, and those balances yield
 * the first day that ends below zero and the expenses leading up to it. Each stage needs the one
 * before it. The database is only read, and the finished object answers balance queries from its
 * own list.
 */
#include "forecast/Forecast.h"

#include "engine/Database.h"
#include "recurring/Schedule.h"

#include <algorithm>

Forecast Forecast::run(const Database& db, const QString& userId, const QString& fileId,
                       const QDate& today, int days, Money start) {
    Forecast f;
    f.today_ = today;
    // A negative day count becomes 0, which makes today the end; a count above MaxDays is cut to
    // it.
    f.end_ = today.addDays(std::clamp(days, 0, MaxDays));
    f.start_ = start;

    // The items the due scan walks for this file.
    Statement s = db.prepare(QStringLiteral(
        "SELECT Reoccur.ReoccurID, Reoccur.NextDate, Reoccur.\"Repeat\", Payee.Payee, "
        "Reoccur.Amount, Reoccur.Expense "
        "FROM Reoccur LEFT OUTER JOIN Payee ON (Payee.PayeeID = Reoccur.PayeeID) "
        "WHERE Reoccur.UserID = ?1 AND Reoccur.FileID = ?2"));
    s.bind(1, userId).bind(2, fileId);
    while (s.step()) {
        const QString repeat = s.text(2);
        QDate date = s.date(1);
        if (!Schedule::hasOccurrences(repeat, date))
            continue;
        const bool expense = s.boolean(5);
        const Money amount = expense ? -moneyAt(s, 4) : moneyAt(s, 4);
        const QString id = s.text(0);
        const QString payee = s.text(3);
        // Dates before today are kept too, so overdue items weigh on the balance. The loop ends
        // only because nextDate() moves forward; a one-time item has no next date and leaves after
        // its first.
        while (date <= f.end_) {
            f.occurrences_.push_back({date, id, payee, amount, Money()});
            if (repeat == Schedule::Once)
                break;
            date = Schedule::nextDate(repeat, date);
        }
    }
    // Payee and id break ties, so equal dates and signs still come out in a fixed order.
    std::sort(f.occurrences_.begin(), f.occurrences_.end(),
              [](const Occurrence& a, const Occurrence& b) {
                  if (a.date != b.date)
                      return a.date < b.date;
                  if (a.amount.isNegative() != b.amount.isNegative())
                      return !a.amount.isNegative();
                  if (a.payee != b.payee)
                      return a.payee < b.payee;
                  return a.reoccurId < b.reoccurId;
              });

    Money running = start;
    for (Occurrence& o : f.occurrences_) {
        running += o.amount;
        o.balance = running;
    }

    // Nothing ahead caused a start that is already negative, so causes_ stays empty.
    if (start.isNegative()) {
        f.firstBelowZero_ = today;
        return f;
    }
    // A day counts by the balance it ends with.
    for (size_t i = 0; i < f.occurrences_.size(); ++i) {
        const bool lastOfDay =
            i + 1 == f.occurrences_.size() || f.occurrences_[i + 1].date != f.occurrences_[i].date;
        if (lastOfDay && f.occurrences_[i].balance.isNegative()) {
            // An overdue occurrence can carry a date before today; the reported day is never
            // earlier than today.
            f.firstBelowZero_ = std::max(f.occurrences_[i].date, today);
            break;
        }
    }
    if (!f.firstBelowZero_)
        return f;
    for (const Occurrence& o : f.occurrences_) {
        if (o.date > *f.firstBelowZero_)
            break;
        if (!o.amount.isNegative())
            continue;
        auto it = std::find_if(f.causes_.begin(), f.causes_.end(),
                               [&](const Cause& c) { return c.reoccurId == o.reoccurId; });
        // insert() may move the elements, so the iterator it returns replaces the old one.
        if (it == f.causes_.end())
            it = f.causes_.insert(f.causes_.end(), Cause{o.reoccurId, o.payee, 0, Money()});
        ++it->count;
        // The amount is negative here, so subtracting it makes the total grow: two payments of -40
        // give 80.
        it->total -= o.amount;
    }
    // Items with equal totals stay in the order in which they first fall due.
    std::stable_sort(f.causes_.begin(), f.causes_.end(),
                     [](const Cause& a, const Cause& b) { return a.total > b.total; });
    return f;
}

// The last occurrence on or before date decides; before the first one the start balance holds.
Money Forecast::balanceOn(const QDate& date) const {
    Money balance = start_;
    for (const Occurrence& o : occurrences_) {
        if (o.date > date)
            break;
        balance = o.balance;
    }
    return balance;
}
