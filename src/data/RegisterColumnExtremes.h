#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class RegisterView;

// Of each column of an open register view that a report sizes to its widest
// text, the values that can be the widest, read with a few narrow queries
// rather than by reading every row: a view opened on demand of a million rows
// would otherwise read them all before its report shows a page.
struct RegisterColumnExtremes {
    // The least and most of the amounts and balances (none for no rows).
    std::optional<Money> leastAmount, mostAmount;
    std::optional<Money> leastBalance, mostBalance;
    // Each date once, as the rows give it (invalid where a row has none).
    std::vector<QDate> transDates;
    std::vector<QDate> clearDates;
    // Pay type names with the check numbers worth measuring: a check number's
    // text is widest at the least or the most number.
    struct PayType {
        QString name;
        std::optional<int> checkNo;
    };
    std::vector<PayType> payTypes;

    // None when the view is filtered or was read in full (its rows are there
    // to go through), or when the file holds values these queries cannot sum
    // up as the rows would read them (an amount or check number that is not a
    // whole number of its range).
    static std::optional<RegisterColumnExtremes> read(const RegisterView& view);
};
