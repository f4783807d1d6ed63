#include "transactions/PayeeList.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "transactions/ListCommon.h"
#include "transactions/PayeeMemory.h"

namespace {

const QString kKind = QStringLiteral("Payee");
const QString kSelect = QStringLiteral("SELECT PayeeID, Payee, Expense FROM payee");

Payee readRow(const Statement& s) {
    return {s.text(0), s.text(1), s.boolean(2)};
}

QString fittedName(const QString& name) {
    return ListCommon::fitted(QStringLiteral("payee"), QStringLiteral("Payee"), name);
}

} // namespace

std::vector<Payee> PayeeList::all(std::optional<bool> expense) const {
    std::vector<Payee> list;
    Statement s = db_.prepare(expense ? kSelect + u" WHERE Expense = ?1" : kSelect);
    if (expense)
        s.bind(1, *expense);
    while (s.step())
        list.push_back(readRow(s));
    ListCommon::sortByName(list, [](const Payee& p) { return p.name; });
    return list;
}

std::optional<Payee> PayeeList::find(const QString& id) const {
    Statement s = db_.prepare(kSelect + u" WHERE PayeeID = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readRow(s);
}

std::optional<Payee> PayeeList::findByName(const QString& name, std::optional<bool> expense) const {
    const QString wanted = fittedName(name);
    // Simple case folding keeps the number of characters, so the length narrows
    // the search before the names are compared.
    QString sql = kSelect + u" WHERE length(Payee) = ?1";
    if (expense)
        sql += u" AND Expense = ?2";
    sql += u" ORDER BY PayeeID";
    Statement s = db_.prepare(sql);
    s.bind(1, static_cast<qint64>(wanted.toUcs4().size()));
    if (expense)
        s.bind(2, *expense);
    while (s.step())
        if (ListCommon::sameName(s.text(1), wanted))
            return readRow(s);
    return std::nullopt;
}

QString PayeeList::create(const QString& name, bool expense) {
    const QString id = NewRecordId();
    db_.prepare(QStringLiteral("INSERT INTO payee (PayeeID, Payee, Expense) VALUES (?1, ?2, ?3)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, expense)
        .exec();
    return id;
}

QString PayeeList::findOrCreate(const QString& name, bool expense) {
    if (const auto p = findByName(name, expense))
        return p->id;
    return create(name, expense);
}

QString PayeeList::refuseNewName(const QString& name, bool expense) const {
    if (name.isEmpty())
        return {};
    return findByName(name, expense) ? ListCommon::duplicateMessage(kKind) : QString();
}

bool PayeeList::remove(const QString& id, Prompts& prompts) {
    if (const QString refusal = ListCommon::inUseRefusal(db_, kKind, QStringLiteral("PayeeID"), id);
        !refusal.isEmpty()) {
        prompts.error(refusal);
        return false;
    }
    if (!prompts.confirm(ListCommon::deleteQuestion(kKind)))
        return false;
    Transaction tx(db_);
    db_.prepare(QStringLiteral("DELETE FROM payee WHERE PayeeID = ?1")).bind(1, id).exec();
    PayeeMemory::forgetPayee(db_, id);
    tx.commit();
    return true;
}

int PayeeList::deleteAllUnused(Prompts& prompts) {
    if (!prompts.confirm(ListCommon::deleteUnusedQuestion(QStringLiteral("Payees"))))
        return 0;
    const QSet<QString> used = ListCommon::usedIds(db_, QStringLiteral("PayeeID"));
    Transaction tx(db_);
    QStringList doomed;
    Statement s = db_.prepare(QStringLiteral("SELECT PayeeID FROM payee ORDER BY PayeeID"));
    while (s.step())
        if (!used.contains(s.text(0)))
            doomed << s.text(0);
    Statement del = db_.prepare(QStringLiteral("DELETE FROM payee WHERE PayeeID = ?1"));
    for (const QString& id : doomed) {
        PayeeMemory::forgetPayee(db_, id);
        del.bind(1, id).exec();
    }
    tx.commit();
    return static_cast<int>(doomed.size());
}
