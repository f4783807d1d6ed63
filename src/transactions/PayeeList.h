#pragma once

#include "transactions/SidedList.h"

#include <QString>
#include <optional>
#include <vector>

struct Payee {
    QString id;
    QString name;
    bool expense = true; // the side the payee belongs to
};

// The payees, shared by all users and files. Each belongs to one side, expense
// or income; names are unique ignoring case within a side.
class PayeeList {
public:
    explicit PayeeList(const Database& db);

    // By name ignoring case; only the given side when one is given.
    std::vector<Payee> all(std::optional<bool> expense = std::nullopt) const;
    std::optional<Payee> find(const QString& id) const;
    // The payee of that name ignoring case (Unicode), on the given side when one
    // is given.
    std::optional<Payee> findByName(const QString& name,
                                    std::optional<bool> expense = std::nullopt) const;

    // Identifiers by ListCommon::nameKey, as SidedList::idsByNameKey.
    QHash<QString, QString> idsByNameKey() const;

    QString create(const QString& name, bool expense);
    // The payee of that name on that side, made when there is none.
    // Entries made beforehand, written at once (SidedList::createMany).
    void createMany(const std::vector<SidedList::Entry>& entries);
    QString findOrCreate(const QString& name, bool expense);

    // "Payee already exists.  Try again." when the side has the name ignoring
    // case; empty otherwise (also for an empty name).
    QString refuseNewName(const QString& name, bool expense) const;

    // Deletes the payee after the in-use refusals and the confirmation, with
    // its payee memory; true when it was deleted.
    bool remove(const QString& id, Prompts& prompts);
    // Asks, then deletes every payee of both sides that no transaction,
    // recurring or due item uses, with its payee memory; returns the count.
    int deleteAllUnused(Prompts& prompts);

private:
    SidedList list_;
};
