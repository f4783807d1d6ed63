#pragma once

#include "transactions/SidedList.h"

#include <QString>
#include <optional>
#include <vector>

struct Memo {
    QString id;
    QString memo;
    bool expense = true; // the side the memo belongs to
    QString description1;
    QString description2;
    QString description3;
};

// The memos, shared by all users and files. Each belongs to one side; texts are
// unique ignoring case within a side; only the descriptions can change.
class MemoList {
public:
    explicit MemoList(const Database& db);

    std::vector<Memo> all(std::optional<bool> expense = std::nullopt) const;
    std::optional<Memo> find(const QString& id) const;
    std::optional<Memo> findByName(const QString& text,
                                   std::optional<bool> expense = std::nullopt) const;

    // Identifiers by ListCommon::nameKey, as SidedList::idsByNameKey.
    QHash<QString, QString> idsByNameKey() const;

    QString create(const QString& text, bool expense, const QString& description1 = {},
                   const QString& description2 = {}, const QString& description3 = {});
    // Entries made beforehand, written at once (SidedList::createMany).
    void createMany(const std::vector<SidedList::Entry>& entries);
    QString findOrCreate(const QString& text, bool expense);

    QString refuseNewName(const QString& text, bool expense) const;
    void editDescriptions(const QString& id, const QString& description1,
                          const QString& description2, const QString& description3);

    // Deletes the memo after the in-use refusals and the confirmation, with the
    // payee memory rows that remember it; true when it was deleted.
    bool remove(const QString& id, Prompts& prompts);
    // Asks, then deletes every memo of both sides that no transaction, recurring
    // or due item uses, with the payee memory rows that remember it.
    int deleteAllUnused(Prompts& prompts);

private:
    SidedList list_;
};
