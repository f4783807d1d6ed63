/*
 * Keeps a table of named entries, each on the expense or the income side, with its SQL built from
 * the Table description given at construction. Reads share selectSql and readRow, which rely on
 * one column order: identifier, name, side, then the extras. create and createMany insert without
 * looking for duplicates, so callers check first through refuseNewName, findByName or
 * idsByNameKey. Deleting an entry also runs t_.forget in the same transaction, so rows that
 * remember it go together with it.
 */
#include "transactions/SidedList.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "transactions/ListCommon.h"

namespace {

// Columns 0 to 2 are fixed and the extras start at 3. The count must match the extras in the
// query, which is why callers pass t_.extras.size().
SidedList::Entry readRow(const Statement& s, qsizetype extras) {
    SidedList::Entry e{s.text(0), s.text(1), s.boolean(2), {}};
    for (int i = 0; i < extras; ++i)
        e.extras << s.text(3 + i);
    return e;
}

} // namespace

SidedList::SidedList(const Database& db, Table table) : db_(db), t_(std::move(table)) {}

// The names are joined in unquoted, so the Table description must hold plain identifiers from the
// program itself. Callers append their own WHERE or ORDER BY.
QString SidedList::selectSql() const {
    QStringList columns{t_.idColumn, t_.nameColumn, QStringLiteral("Expense")};
    columns += t_.extras;
    return u"SELECT " + columns.join(QStringLiteral(", ")) + u" FROM " + t_.table;
}

// With no side given both sides come back in one list, sorted by name and not grouped by side.
std::vector<SidedList::Entry> SidedList::all(std::optional<bool> expense) const {
    std::vector<Entry> list;
    Statement s = db_.prepare(expense ? selectSql() + u" WHERE Expense = ?1" : selectSql());
    if (expense)
        s.bind(1, *expense);
    while (s.step())
        list.push_back(readRow(s, t_.extras.size()));
    ListCommon::sortByName(list, [](const Entry& e) { return e.name; });
    return list;
}

std::optional<SidedList::Entry> SidedList::find(const QString& id) const {
    Statement s = db_.prepare(selectSql() + u" WHERE " + t_.idColumn + u" = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readRow(s, t_.extras.size());
}

// The name is cut to the column width before the search, so an overlong name finds the shortened
// row it would have been stored as.
std::optional<SidedList::Entry> SidedList::findByName(const QString& name,
                                                      std::optional<bool> expense) const {
    const QString wanted = ListCommon::fitted(t_.table, t_.nameColumn, name);
    // Simple case folding keeps the number of characters, so the length narrows
    // the search before the names are compared.
    QString sql = selectSql() + u" WHERE length(" + t_.nameColumn + u") = ?1";
    if (expense)
        sql += u" AND Expense = ?2";
    // Among equal names the lowest identifier is taken. idsByNameKey relies on the same order, so
    // both give the same answer when no side is asked for.
    sql += u" ORDER BY " + t_.idColumn;
    Statement s = db_.prepareCached(sql);
    // SQLite's length() counts code points, not UTF-16 units, hence the conversion: four letters
    // and an emoji have size 6 but must be searched as 5.
    s.bind(1, static_cast<qint64>(wanted.toUcs4().size()));
    if (expense)
        s.bind(2, *expense);
    while (s.step())
        if (ListCommon::sameName(s.text(1), wanted))
            return readRow(s, t_.extras.size());
    return std::nullopt;
}

// Lets a caller resolve many names with one pass over the table. Both sides are mixed, so the map
// alone cannot tell which side an identifier belongs to.
QHash<QString, QString> SidedList::idsByNameKey() const {
    QHash<QString, QString> ids;
    Statement s = db_.prepare(u"SELECT " + t_.idColumn + u", " + t_.nameColumn + u", length(" +
                              t_.nameColumn + u") FROM " + t_.table + u" ORDER BY " +
                              t_.idColumn);
    while (s.step()) {
        const QString name = s.text(1);
        // findByName narrows by the engine's length, which stops at a NUL and
        // counts undecodable bytes its own way: a name whose length differs
        // from its characters is one findByName never finds.
        if (s.integer(2) != ListCommon::characterCount(name))
            continue;
        const QString key = ListCommon::nameKey(name);
        // Rows arrive by identifier and the first one keeps the key, matching the row findByName
        // would return without a side.
        if (!ids.contains(key))
            ids.insert(key, s.text(0));
    }
    return ids;
}

// Built on first use and kept, since the Table description determines the text completely. For
// three extras it has six columns and the parameters ?1 to ?6.
const QString& SidedList::insertSql() const {
    if (insertSql_.isEmpty()) {
        QStringList columns{t_.idColumn, t_.nameColumn, QStringLiteral("Expense")};
        columns += t_.extras;
        QStringList params;
        for (int i = 1; i <= columns.size(); ++i)
            params << u'?' + QString::number(i);
        insertSql_ = u"INSERT INTO " + t_.table + u" (" + columns.join(QStringLiteral(", ")) +
                     u") VALUES (" + params.join(QStringLiteral(", ")) + u')';
    }
    return insertSql_;
}

QString SidedList::create(const QString& name, bool expense, const QStringList& extras) {
    const QString id = NewRecordId();
    Statement s = db_.prepareCached(insertSql());
    s.bind(1, id).bind(2, name).bind(3, expense);
    // The first extra is parameter 4, after identifier, name and side. Extras the caller left out
    // are read as empty strings, so every parameter is bound.
    for (int i = 0; i < t_.extras.size(); ++i)
        s.bindTextOrNull(4 + i, extras.value(i));
    s.exec();
    return id;
}

// The entries bring their own identifiers, which must be new to the table. Only identifier, name
// and side are written; extras are not carried over.
void SidedList::createMany(const std::vector<Entry>& entries) {
    if (entries.empty())
        return;
    // Staged in a table of the connection's own, in memory and without the
    // width rules, then copied over in one statement; the width rules cut the
    // names on the way in as they do for create.
    const QString staged = QString::fromLatin1(Database::OwnTablePrefix) + u"new_entries";
    db_.exec(u"CREATE TEMP TABLE IF NOT EXISTS " + staged +
             u" (Seq INTEGER PRIMARY KEY, Id TEXT, Name TEXT, Expense INTEGER)");
    // The staging table outlasts the call and is shared by the lists on this connection, so rows
    // left by an interrupted call must be cleared before filling.
    db_.exec(u"DELETE FROM temp." + staged);
    {
        Statement fill = db_.prepareCached(u"INSERT INTO temp." + staged +
                                           u" (Id, Name, Expense) VALUES (?1, ?2, ?3)");
        for (const Entry& e : entries)
            fill.bind(1, e.id).bind(2, e.name).bind(3, e.expense).exec();
    }
    // Seq is numbered by SQLite as rows are staged, so ordering by it writes the entries in the
    // sequence the caller gave.
    db_.exec(u"INSERT INTO " + t_.table + u" (" + t_.idColumn + u", " + t_.nameColumn +
             u", Expense) SELECT Id, Name, Expense FROM temp." + staged + u" ORDER BY Seq");
    db_.exec(u"DELETE FROM temp." + staged);
}

// The search is limited to the given side: a name that exists only as income is still created for
// expense.
QString SidedList::findOrCreate(const QString& name, bool expense) {
    if (const auto e = findByName(name, expense))
        return e->id;
    return create(name, expense);
}

// An empty result means no objection, for an empty name as well, so callers must deal with empty
// names themselves.
QString SidedList::refuseNewName(const QString& name, bool expense) const {
    if (name.isEmpty())
        return {};
    return findByName(name, expense) ? ListCommon::duplicateMessage(t_.kind) : QString();
}

// Every extra column is overwritten, and values missing from the list are treated as empty. The
// list must have at least one extra column, or the SET clause would be empty.
void SidedList::editExtras(const QString& id, const QStringList& extras) {
    QStringList sets;
    for (int i = 0; i < t_.extras.size(); ++i)
        sets << t_.extras[i] + u" = ?" + QString::number(i + 1);
    // The identifier takes the parameter after the extras: with three extras they use ?1 to ?3 and
    // the identifier ?4.
    const int idParam = static_cast<int>(t_.extras.size()) + 1;
    Statement s = db_.prepare(u"UPDATE " + t_.table + u" SET " + sets.join(QStringLiteral(", ")) +
                              u" WHERE " + t_.idColumn + u" = ?" + QString::number(idParam));
    for (int i = 0; i < t_.extras.size(); ++i)
        s.bindTextOrNull(1 + i, extras.value(i));
    s.bind(idParam, id).exec();
}

// Use is tested before the question, so the user is not asked to confirm a deletion that would
// then be refused. An identifier with no row still passes the test and returns true once
// confirmed.
bool SidedList::remove(const QString& id, Prompts& prompts) {
    if (const QString refusal = ListCommon::inUseRefusal(db_, t_.kind, t_.idColumn, id);
        !refusal.isEmpty()) {
        prompts.error(refusal);
        return false;
    }
    if (!prompts.confirm(ListCommon::deleteQuestion(t_.kind)))
        return false;
    Transaction tx(db_);
    db_.prepare(u"DELETE FROM " + t_.table + u" WHERE " + t_.idColumn + u" = ?1")
        .bind(1, id)
        .exec();
    // Runs before the commit, so the entry and the rows remembering it disappear in one step.
    t_.forget(db_, id);
    tx.commit();
    return true;
}

int SidedList::deleteAllUnused(Prompts& prompts) {
    if (!prompts.confirm(ListCommon::deleteUnusedQuestion(t_.kinds)))
        return 0;
    // One set serves the whole run, and an entry counts as used whichever of the use tables names
    // it. Being taken after the confirmation, it reflects the data as it stands once the user has
    // answered.
    const QSet<QString> used = ListCommon::usedIds(db_, t_.idColumn);
    Transaction tx(db_);
    QStringList doomed;
    Statement s =
        db_.prepare(u"SELECT " + t_.idColumn + u" FROM " + t_.table + u" ORDER BY " + t_.idColumn);
    // Identifiers are gathered first and deleted afterwards, so the reading query does not run
    // over a table that is losing rows.
    while (s.step())
        if (!used.contains(s.text(0)))
            doomed << s.text(0);
    Statement del = db_.prepare(u"DELETE FROM " + t_.table + u" WHERE " + t_.idColumn + u" = ?1");
    for (const QString& id : doomed) {
        t_.forget(db_, id);
        del.bind(1, id).exec();
    }
    tx.commit();
    // Counts the entries alone; rows removed by t_.forget are not included.
    return static_cast<int>(doomed.size());
}
