/*
 * Sorts by replacing the query's last line and reads the current order back from that same line,
 * so the clause texts are compared character for character.
 */
#include "recurring/SortedQuery.h"

SortedQuery::SortedQuery(QStringList lines, std::vector<Clause> clauses)
    : lines_(std::move(lines)), clauses_(std::move(clauses)) {}

const SortedQuery::Clause* SortedQuery::clause(const QString& field) const {
    for (const Clause& c : clauses_)
        if (c.field == field)
            return &c;
    return nullptr;
}

bool SortedQuery::titleClick(const QString& field) {
    const Clause* c = clause(field);
    if (!c || lines_.isEmpty())
        return false;
    // Another column's clause or the opening sort line also differs from c->ascending, so a first
    // click on a column sorts ascending.
    lines_.last() = lines_.last() == c->ascending ? c->descending : c->ascending;
    return true;
}

SortedQuery::Mark SortedQuery::mark(const QString& field) const {
    const Clause* c = clause(field);
    if (!c || lines_.isEmpty())
        return Mark::None;
    if (lines_.last() == c->ascending)
        return Mark::Ascending;
    if (lines_.last() == c->descending)
        return Mark::Descending;
    return Mark::None;
}
