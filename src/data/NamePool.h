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
    };

    // Starts a query: the entries of the last one are only kept for taking over.
    void restart() {
        previous_ = std::move(table_);
        table_ = ByteKeyTable<Entry>();
    }

    const Entry& get(const Statement& s, int idColumn, int nameColumn) {
        const QByteArrayView id = s.utf8(idColumn);
        if (id.isEmpty())
            return empty_;
        if (const Entry* known = table_.find(id))
            return *known;
        const QByteArrayView name = s.utf8(nameColumn);
        if (const Entry* last = previous_.find(id); last && QByteArrayView(last->nameBytes) == name)
            return table_.insert(id, *last);
        return table_.insert(id, Entry{QString::fromUtf8(id), QString::fromUtf8(name),
                                       name.toByteArray()});
    }

private:
    ByteKeyTable<Entry> table_;
    ByteKeyTable<Entry> previous_;
    const Entry empty_{};
};
