#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// The balance of a register file after each day: the register's running
// balance in date order (a "Void" expense counts nothing, an expense whose pay
// type is gone counts its amount) and the Bank balance (cleared rows on their
// clearing date, by the Bank total's rule).
class BalanceHistory {
public:
    struct Day {
        QDate date;
        Money balance; // after the day
    };
    struct Point {
        QDate date;
        Money balance;
        Money bank;
    };

    // Reads the file's rows once, summed per day. Throws EngineError.
    static BalanceHistory load(const Database& db, const QString& fileId);

    Money beginBal() const { return beginBal_; }
    // The Actual total of the register's footer.
    Money actualTotal() const { return actual_; }
    // The days on which the balance changed, in date order.
    const std::vector<Day>& registerDays() const { return register_; }
    const std::vector<Day>& bankDays() const { return bank_; }
    // The first day with a transaction or a clearing; invalid when none.
    QDate firstDate() const;

    // Balances after the given day.
    Money balanceOn(const QDate& date) const;
    Money bankOn(const QDate& date) const;

    // Both balances at from, at every day between with a change, and at to.
    std::vector<Point> between(const QDate& from, const QDate& to) const;

private:
    Money beginBal_;
    Money actual_;
    std::vector<Day> register_;
    std::vector<Day> bank_;
};
