#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The register view's SQL text, held as a list of lines: the last line is
// always the ORDER BY line (replaced by the sort commands), filter conditions
// are lines inserted into the WHERE part just before "GROUP BY". Each filter
// line's values travel as named parameters, never inside the text.
class RegisterQuery {
public:
    struct Condition {
        QString line;                          // e.g. "AND (Payee.Payee LIKE :f1 ESCAPE '\\')"
        QVector<QPair<QString, QVariant>> params; // e.g. {":f1", "Gro%"}
    };

    RegisterQuery();

    static QString defaultOrderBy() { return QStringLiteral("ORDER BY Register.TransDate"); }

    const QStringList& lines() const { return lines_; }
    QString orderByLine() const { return lines_.last(); }
    void setOrderByLine(const QString& line) { lines_.last() = line; }

    void setFilter(const QVector<Condition>& conditions);
    const QVector<Condition>& filter() const { return filter_; }
    bool isFiltered() const { return !filter_.isEmpty(); }

    // The tables the names of a row come from.
    enum NameTable { PayTypeNames = 1, PayeeNames = 2, MemoNames = 4, AllNames = 7 };
    // The name tables the order or a condition names.
    int namedTables() const;
    // The text to run. It joins the name tables in joined and those the order
    // or a condition names; the name column of any other is null. It has no
    // balance column: each row's part of the balance is its amount, negated
    // for an expense and nothing for an expense of the pay type "Void".
    // The ORDER BY gets the entry order as last key so that rows equal under
    // the sort columns always come in the same order.
    QString sql(int joined = AllNames) const;
    // The unfiltered reference query with the same order, for whole-register
    // balances: each row's identifier, its rowid and its part of the balance.
    QString referenceSql() const;
    // One row by the key column (its identifier or its rowid) given as :Key,
    // in the file (:FileID), with the columns of sql() and every name joined.
    static QString rowSql(QLatin1String keyColumn);

    // "Register.TransDate= ASC;\"Payee.Payee= DESC\"" -> "ORDER BY Register.TransDate ASC,
    // Payee.Payee DESC". Empty for an empty setting.
    // Items naming another column or direction are left out.
    static QString orderByFromSetting(const QString& setting);
    // The columns a sort setting may name.
    static bool isSortColumn(const QString& column);

private:
    static QString withTieBreak(const QString& orderBy);

    QStringList lines_;
    QVector<Condition> filter_;
};
