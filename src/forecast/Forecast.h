#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// What the file's recurring items will do to its balance over the coming days,
// by the same repeat arithmetic as the due scan and without writing anything.
class Forecast {
public:
    struct Occurrence {
        QDate date;
        QString reoccurId;
        QString payee;
        Money amount;  // signed: negative for an expense
        Money balance; // after this occurrence
    };
    // A recurring expense that takes money out before the balance drops below
    // zero, with what it takes up to and including that day.
    struct Cause {
        QString reoccurId;
        QString payee;
        int count = 0;
        Money total; // positive
    };

    // The occurrences of the user's enabled recurring items of the file, dated
    // on or before today + days, starting from start (today's Actual balance).
    // An item's first occurrence is its NextDate: dates the due scan has
    // already turned into due rows lie before it. Occurrences of a day come
    // incomes first, so a day's balance never dips below what it ends with.
    // Throws EngineError.
    static Forecast run(const Database& db, const QString& userId, const QString& fileId,
                        const QDate& today, int days, Money start);

    QDate today() const { return today_; }
    QDate end() const { return end_; }
    Money start() const { return start_; }
    const std::vector<Occurrence>& occurrences() const { return occurrences_; }
    // The balance after the given day.
    Money balanceOn(const QDate& date) const;
    // The first day whose balance ends below zero (today when the start is
    // already below); empty when the balance stays at zero or above.
    const std::optional<QDate>& firstBelowZero() const { return firstBelowZero_; }
    // The expenses up to that day, largest total first; empty when there is
    // no such day or the start is already below zero.
    const std::vector<Cause>& causes() const { return causes_; }

    // The longest forecast the program computes, in days.
    static constexpr int MaxDays = 3660;

private:
    QDate today_;
    QDate end_;
    Money start_;
    std::vector<Occurrence> occurrences_;
    std::optional<QDate> firstBelowZero_;
    std::vector<Cause> causes_;
};
