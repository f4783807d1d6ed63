#pragma once

#include "TestDatabase.h"
#include "data/Money.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <optional>

// Values that tests of several subsystems build their cases from.

// An amount written with "." ("12.50", "100"); the text must read.
inline Money money(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A file's whole contents; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A register row; one with a pay type is an expense. Texts are UTF-8.
inline TestDatabase::Row row(QDate date, const char* payType, const char* payee, const char* memo,
                             const char* amount, std::optional<int> checkNo = {},
                             QDate cleared = {}) {
    TestDatabase::Row r;
    r.date = date;
    r.payType = QString::fromUtf8(payType);
    r.payee = QString::fromUtf8(payee);
    r.memo = QString::fromUtf8(memo);
    r.amount = money(amount);
    r.expense = *payType != 0;
    r.checkNo = checkNo;
    r.cleared = cleared;
    return r;
}
