#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class Prompts;

// What the payee and memo lists share: entries shared by all users and files,
// each on one side (expense or income), with names unique ignoring case
// (Unicode) within a side, deleted only when nothing uses them.
class SidedList {
public:
    // Which table the list lives in. Names are the program's own, never input.
    struct Table {
        QString table;      // "payee"
        QString idColumn;   // "PayeeID"
        QString nameColumn; // "Payee"
        QStringList extras; // further text columns read and written with the entry
        QString kind;       // "Payee", in messages
        QString kinds;      // "Payees", in messages
        // Clears the payee memory rows that remember an entry being deleted.
        void (*forget)(const Database& db, const QString& id);
    };
    struct Entry {
        QString id;
        QString name;
        bool expense = true;
        QStringList extras; // one text per Table::extras column
    };

    SidedList(const Database& db, Table table);

    // By name ignoring case; only the given side when one is given.
    std::vector<Entry> all(std::optional<bool> expense = std::nullopt) const;
    std::optional<Entry> find(const QString& id) const;
    // The entry of that name ignoring case, on the given side when one is given.
    std::optional<Entry> findByName(const QString& name,
                                    std::optional<bool> expense = std::nullopt) const;

    // Every entry's identifier by ListCommon::nameKey of its name: what
    // findByName without a side finds (the lowest identifier among names that
    // match), for callers that look up many names at once.
    QHash<QString, QString> idsByNameKey() const;

    QString create(const QString& name, bool expense, const QStringList& extras = {});
    // Writes entries whose identifiers were made beforehand (NewRecordId), in
    // the order given, as create would, with their extra columns empty. One
    // statement writes them all: every insert statement on these tables first
    // copies aside each page it touches, which made a bulk of single inserts
    // cost many times the rows themselves.
    void createMany(const std::vector<Entry>& entries);
    // The entry of that name on that side, made when there is none.
    QString findOrCreate(const QString& name, bool expense);
    // "Payee already exists.  Try again." when the side has the name ignoring
    // case; empty otherwise (also for an empty name).
    QString refuseNewName(const QString& name, bool expense) const;
    // Writes the extra columns of an entry (empty texts as null).
    void editExtras(const QString& id, const QStringList& extras);

    // Deletes the entry after the in-use refusals and the confirmation, with
    // the payee memory rows that remember it; true when it was deleted.
    bool remove(const QString& id, Prompts& prompts);
    // Asks, then deletes every entry of both sides that no transaction,
    // recurring or due item uses, with its payee memory; returns the count.
    int deleteAllUnused(Prompts& prompts);

private:
    QString selectSql() const;
    const QString& insertSql() const;

    const Database& db_;
    Table t_;
    mutable QString insertSql_; // built at the first create

};
