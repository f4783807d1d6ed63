#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A query kept as its lines, whose last line is the sort clause that a click on
// a column title replaces: the column's ascending clause, or its descending
// one when the ascending one is there already.
class SortedQuery {
public:
    struct Clause {
        QString field;
        QString ascending;
        QString descending;
    };
    enum class Mark { None, Ascending, Descending };

    SortedQuery(QStringList lines, std::vector<Clause> clauses);

    const QStringList& lines() const { return lines_; }
    QString sql() const { return lines_.join(u'\n'); }

    // The title of the column showing field was clicked; false (nothing
    // changed) when the column has no sort clause.
    bool titleClick(const QString& field);
    // The mark the column's title shows.
    Mark mark(const QString& field) const;

private:
    const Clause* clause(const QString& field) const;

    QStringList lines_;
    std::vector<Clause> clauses_;
};
