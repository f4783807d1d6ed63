#pragma once

#include "data/ByteKeyTable.h"
#include "engine/Statement.h"

#include <QByteArray>
#include <QString>

// Pay types, payees and memos repeat over thousands of register rows. The name
// is a function of the identifier within one query (it comes from joining on
// it), so each distinct identifier is converted once, with its name, and every
// row that shows it shares both strings.
//
// The pool outlives a query: an identifier met again in the next query with the
// same name takes over the strings of the last one, so rows kept from the last
// query already share them and need no new copy.
class NamePool {
public:
    struct Entry {
        QString id;
        QString name;
        QByteArray nameBytes; // as the engine gave it, to recognise it next time
        bool named = false;   // false for a null name or no row of that identifier
    };

    // Starts a query: the entries of the last one are only kept for taking over.
    void restart() {
        previous_ = std::move(table_);
        table_ = ByteKeyTable<Entry>();
    }

    // How many identifiers the query met (the last one, before a restart).
    size_t size() const { return table_.size(); }

    // The row's identifier with its name from the row's name column.
    const Entry& get(const Statement& s, int idColumn, int nameColumn) {
        const QByteArrayView id = s.utf8(idColumn);
        if (id.isEmpty())
            return empty_;
        if (const Entry* known = table_.find(id))
            return *known;
        return add(id, s.utf8(nameColumn), !s.isNull(nameColumn));
    }

    // The same for rows without the name: lookup, with the identifier bound
    // as its first parameter, reads it as its first column.
    const Entry& lookUp(const Statement& s, int idColumn, Statement& lookup) {
        const QByteArrayView id = s.utf8(idColumn);
        if (id.isEmpty())
            return empty_;
        if (const Entry* known = table_.find(id))
            return *known;
        lookup.reset();
        lookup.bind(1, QString::fromUtf8(id));
        if (!lookup.step())
            return add(id, {}, false);
        return add(id, lookup.utf8(0), !lookup.isNull(0));
    }

private:
    const Entry& add(QByteArrayView id, QByteArrayView name, bool named) {
        if (const Entry* last = previous_.find(id);
            last && last->named == named && QByteArrayView(last->nameBytes) == name)
            return table_.insert(id, *last);
        return table_.insert(
            id, Entry{QString::fromUtf8(id), QString::fromUtf8(name), name.toByteArray(), named});
    }

    ByteKeyTable<Entry> table_;
    ByteKeyTable<Entry> previous_;
    const Entry empty_{};
};
