/*
 * Presents the payee table as Payee values on top of a SidedList, which holds the rules for names,
 * sides and deletion. The constructor describes the table to that list, and the toPayee helpers
 * convert what comes back, keeping its order and passing on an empty result as empty.
 */
#include "transactions/PayeeList.h"

#include "transactions/PayeeMemory.h"

namespace {

Payee toPayee(const SidedList::Entry& e) {
    return {e.id, e.name, e.expense};
}

std::optional<Payee> toPayee(const std::optional<SidedList::Entry>& e) {
    return e ? std::optional<Payee>(toPayee(*e)) : std::nullopt;
}

} // namespace

// Payees have no extra columns, so entries carry just identifier, name and side. forgetPayee
// clears the payee's memory rows within the same transaction that deletes the payee.
PayeeList::PayeeList(const Database& db)
    : list_(db, {QStringLiteral("payee"),
                 QStringLiteral("PayeeID"),
                 QStringLiteral("Payee"),
                 {},
                 QStringLiteral("Payee"),
                 QStringLiteral("Payees"),
                 &PayeeMemory::forgetPayee}) {}

std::vector<Payee> PayeeList::all(std::optional<bool> expense) const {
    std::vector<Payee> list;
    for (const SidedList::Entry& e : list_.all(expense))
        list.push_back(toPayee(e));
    return list;
}

std::optional<Payee> PayeeList::find(const QString& id) const {
    return toPayee(list_.find(id));
}

// The same name may stand on both sides. Without a side, the match with the lowest identifier is
// returned, whichever side it is on.
std::optional<Payee> PayeeList::findByName(const QString& name, std::optional<bool> expense) const {
    return toPayee(list_.findByName(name, expense));
}

QHash<QString, QString> PayeeList::idsByNameKey() const {
    return list_.idsByNameKey();
}

QString PayeeList::create(const QString& name, bool expense) {
    return list_.create(name, expense);
}

// Names are not checked against existing payees here; idsByNameKey lets the caller do that for a
// whole batch beforehand.
void PayeeList::createMany(const std::vector<SidedList::Entry>& entries) {
    list_.createMany(entries);
}

QString PayeeList::findOrCreate(const QString& name, bool expense) {
    return list_.findOrCreate(name, expense);
}

QString PayeeList::refuseNewName(const QString& name, bool expense) const {
    return list_.refuseNewName(name, expense);
}

bool PayeeList::remove(const QString& id, Prompts& prompts) {
    return list_.remove(id, prompts);
}

int PayeeList::deleteAllUnused(Prompts& prompts) {
    return list_.deleteAllUnused(prompts);
}
