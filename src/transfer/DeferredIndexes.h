#pragma once

#include <QStringList>

class Database;

// The register's own indexes (not its key's), dropped while a posting that
// outnumbers the register's rows writes, and made again from the rows before
// the posting commits: building an index from its sorted keys costs a fraction
// of a million inserts at scattered places in it. Used inside the posting's
// transaction, so a posting that fails or is rolled back leaves the indexes as
// they were. The engine sorts an index's keys in memory (temporary storage is
// kept in memory so that nothing leaves the file unenciphered): about 70 MB
// for a million rows, which the rule above keeps in proportion to the posting.
class DeferredIndexes {
public:
    DeferredIndexes(const Database& db, qsizetype rows);
    // Makes the dropped indexes again under their own definitions.
    void restore();
    bool dropped() const { return !definitions_.isEmpty(); }

private:
    const Database& db_;
    QStringList definitions_;
};
