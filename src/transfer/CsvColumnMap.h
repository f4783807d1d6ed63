#pragma once

#include "transfer/CsvText.h"
#include "transfer/DateOrder.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What each column of a bank's file holds, and how the file is read: the
// settings detected from it, each of which the user may override.
struct CsvColumnMap {
    enum class Role { Ignore, Date, Payee, Memo, Amount, Withdrawal, Deposit, Type, CheckNo, Balance };

    QList<Role> roles;           // one per column of the header
    bool negate = false;         // positive amounts are charges (card statements)
    CsvText::Encoding encoding = CsvText::Encoding::Auto;
    QChar delimiter;             // null: detected
    QChar decimal;               // null: detected
    std::optional<DateOrder> dateOrder; // none: detected

    Role role(int column) const { return roles.value(column, Role::Ignore); }
    QList<int> columnsOf(Role role) const;

    // Empty when the roles make a map the reader can follow: one Date column,
    // and either one Amount column (with at most one Type column) or a
    // Withdrawal and/or a Deposit column, at most one of Payee, CheckNo and
    // Balance. Otherwise what is missing or doubled.
    QString problem() const;

    // "date", "payee", ...: the keys of the command line's --columns and the
    // names kept in the database; "ignore" for an ignored column.
    static QString roleKey(Role role);
    static std::optional<Role> roleFromKey(const QString& key);
    // How the mapping page names a role: "Date", "Withdrawal", "Debit/credit", ...
    static QString roleTitle(Role role);
    static QList<Role> allRoles();

    // The map the header words give when they give it unambiguously (English,
    // German, French, Spanish, Italian and Dutch words); empty otherwise.
    static std::optional<CsvColumnMap> fromHeader(const QStringList& header);

    // The command line's "date=Posted Date,payee=Description,memo=A,memo=B":
    // each key names a column by its header text exactly. Empty with the
    // message in error when a key or a column is unknown.
    static std::optional<CsvColumnMap> fromColumns(const QString& columnsText, const QStringList& header,
                                                   QString* error);
    // The same form for a header: the mapped columns only.
    QString toColumns(const QStringList& header) const;

    // The roles by column as one text ("date,payee,ignore,amount") and the
    // settings as another ("negate=1;delimiter=semicolon;decimal=,;..."), the
    // forms a saved map keeps.
    QString rolesText() const;
    static QList<Role> rolesFromText(const QString& text);
    QString settingsText() const;
    void applySettingsText(const QString& text);
};
