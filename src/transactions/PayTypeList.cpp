/*
 * Reads and changes the paytype table while keeping a single default among its rows. Every change
 * of the default goes through makeOnlyDefault, called inside the transaction of the insert, edit
 * or delete that caused it. Names are compared in memory after reading all rows, and both deleting
 * methods ask through Prompts before they write.
 */
#include "transactions/PayTypeList.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "transactions/ListCommon.h"

namespace {

const QString kKind = QStringLiteral("Pay Type");

// Columns are read by position, so this order and that of kSelect must change together.
PayType readRow(const Statement& s) {
    return {s.text(0), s.text(1), s.boolean(2), s.boolean(3)};
}

// Default is a keyword in SQL, so the column name has to stay in quotes.
const QString kSelect =
    QStringLiteral("SELECT PayTypeID, PayType, \"Default\", Cleared FROM paytype");

} // namespace

// Sorted here and not by the query, because SQLite's own case-insensitive order folds only ASCII
// letters.
std::vector<PayType> PayTypeList::all() const {
    std::vector<PayType> list;
    Statement s = db_.prepareCached(kSelect);
    while (s.step())
        list.push_back(readRow(s));
    ListCommon::sortByName(list, [](const PayType& p) { return p.name; });
    return list;
}

std::optional<PayType> PayTypeList::find(const QString& id) const {
    Statement s = db_.prepare(kSelect + u" WHERE PayTypeID = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readRow(s);
}

// The name is cut to the column width first, as a stored name would have been; otherwise an
// overlong name would miss its own shortened row and be added again.
std::optional<PayType> PayTypeList::findByName(const QString& name) const {
    const QString wanted =
        ListCommon::fitted(QStringLiteral("paytype"), QStringLiteral("PayType"), name);
    for (const PayType& p : all())
        if (ListCommon::sameName(p.name, wanted))
            return p;
    return std::nullopt;
}

// Ordering by identifier keeps the answer the same from call to call even if several rows carry
// the flag.
QString PayTypeList::defaultId() const {
    Statement s = db_.prepare(QStringLiteral(
        "SELECT PayTypeID FROM paytype WHERE \"Default\" = 1 ORDER BY PayTypeID LIMIT 1"));
    return s.step() ? s.text(0) : QString();
}

// One statement sets the flag on the matching row and clears it on the others, since the
// comparison yields 1 or 0. The identifier must exist: an unknown one would leave no default at
// all.
void PayTypeList::makeOnlyDefault(const QString& id) {
    db_.prepare(QStringLiteral("UPDATE paytype SET \"Default\" = (PayTypeID = ?1)"))
        .bind(1, id)
        .exec();
}

// The row goes in without the default flag, and makeOnlyDefault then moves the flag in the same
// transaction, so two defaults are never committed. Duplicate names are not looked for here;
// callers use refuseNewName or findOrCreate.
QString PayTypeList::create(const QString& name, bool isDefault, bool cleared) {
    const QString id = NewRecordId();
    Transaction tx(db_);
    db_.prepareCached(QStringLiteral("INSERT INTO paytype (PayTypeID, PayType, \"Default\", "
                                     "Cleared) VALUES (?1, ?2, 0, ?3)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, cleared)
        .exec();
    if (isDefault)
        makeOnlyDefault(id);
    tx.commit();
    return id;
}

QString PayTypeList::findOrCreate(const QString& name) {
    if (const auto p = findByName(name))
        return p->id;
    return create(name);
}

QString PayTypeList::refuseNewName(const QString& name) const {
    if (name.isEmpty())
        return {};
    return findByName(name) ? ListCommon::duplicateMessage(kKind) : QString();
}

// An unknown identifier changes nothing.
void PayTypeList::edit(const QString& id, bool isDefault, bool cleared) {
    const auto before = find(id);
    if (!before)
        return;
    Transaction tx(db_);
    db_.prepare(QStringLiteral("UPDATE paytype SET Cleared = ?1 WHERE PayTypeID = ?2"))
        .bind(1, cleared)
        .bind(2, id)
        .exec();
    // A row that was the default is set again even when isDefault is false, because clearing it
    // would leave the list without one. To move the default, edit the pay type that is to receive
    // it.
    if (before->isDefault || isDefault)
        makeOnlyDefault(id);
    tx.commit();
}

bool PayTypeList::remove(const QString& id, Prompts& prompts) {
    const auto entry = find(id);
    if (!entry)
        return false;
    // This test uses the stored name and is case-sensitive, unlike findByName.
    if (carriesCheckNo(entry->name)) {
        prompts.message(u'\'' + entry->name + u"' Pay Type cannot be deleted.",
                        Prompts::Icon::Information);
        return false;
    }
    if (const QString refusal =
            ListCommon::inUseRefusal(db_, kKind, QStringLiteral("PayTypeID"), id);
        !refusal.isEmpty()) {
        prompts.error(refusal);
        return false;
    }
    if (!prompts.confirm(ListCommon::deleteQuestion(kKind)))
        return false;
    Transaction tx(db_);
    db_.prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, id).exec();
    if (entry->isDefault) {
        // Read after the delete, so the removed pay type cannot be picked as its own successor.
        const std::vector<PayType> rest = all();
        if (!rest.empty())
            makeOnlyDefault(rest.front().id);
    }
    tx.commit();
    return true;
}

int PayTypeList::deleteAllUnused(Prompts& prompts) {
    if (!prompts.confirm(ListCommon::deleteUnusedQuestion(QStringLiteral("Pay Types"))))
        return 0;
    // The used identifiers are gathered once, so each pay type costs a set lookup and not three
    // searches.
    const QSet<QString> used = ListCommon::usedIds(db_, QStringLiteral("PayTypeID"));
    Transaction tx(db_);
    int deleted = 0;
    bool defaultGone = false;
    Statement s = db_.prepare(kSelect + u" ORDER BY PayTypeID");
    Statement del = db_.prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1"));
    // Rows are collected before the first delete, so the table does not change under the query
    // that is reading it.
    std::vector<PayType> doomed;
    while (s.step()) {
        const PayType p = readRow(s);
        if (!carriesCheckNo(p.name) && !used.contains(p.id))
            doomed.push_back(p);
    }
    for (const PayType& p : doomed) {
        del.bind(1, p.id).exec();
        defaultGone = defaultGone || p.isDefault;
        ++deleted;
    }
    // The successor is chosen only after the whole batch is gone, as one picked earlier might
    // itself be doomed. With A the unused default, B unused and C in use, the flag goes straight
    // to C.
    if (defaultGone) {
        Statement first = db_.prepare(kSelect + u" ORDER BY PayTypeID LIMIT 1");
        if (first.step())
            makeOnlyDefault(first.text(0));
    }
    tx.commit();
    return deleted;
}
