#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>

// One row of the register view: a transaction with its pay type, payee and memo
// names and its running balance.
struct RegisterRow {
    QString registerId;
    QString payTypeId;
    QString fileId;
    QDate transDate;
    QString payType;
    QString memoId;
    QString payeeId;
    std::optional<int> checkNo;
    QString payee;
    QString memo;
    Money amount;
    bool expense = false;
    Money balance;
    QDate clearDate; // invalid while uncleared
    bool tag = false;
    bool print = false;
};
