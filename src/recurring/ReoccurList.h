#pragma once

#include "data/Money.h"
#include "recurring/SortedQuery.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
class Prompts;

// One row of the recurring transactions window.
struct ReoccurEntry {
    QString reoccurId;
    QDate nextDate;
    QString payType;
    QString payee;
    QString memo;
    Money amount;
    bool expense = true;
    QString repeat;
    int daysBefore = 0;
    QString fileName;
};

// The recurring transactions window's query: every recurring item of the user
// in all of the user's register files (an item whose file is gone is not
// listed), in the order of its last line, which a click on a column title
// replaces.
class ReoccurList {
public:
    static inline const QString DeleteQuestion =
        QStringLiteral("Are you sure you want to delete selected reoccurring transaction?");

    // The fields of the columns "Next Date", "Repeat", "Days Before", "File
    // Name", "Pay Type", "Payee", "Memo", "Amount".
    static const QStringList& columnFields();

    ReoccurList(const Database& db, QString userId);

    SortedQuery& query() { return query_; }
    const SortedQuery& query() const { return query_; }

    std::vector<ReoccurEntry> load() const;

    // Deletes the item after the question; its due rows stay. True when it was
    // deleted.
    bool remove(const QString& reoccurId, Prompts& prompts) const;

private:
    const Database& db_;
    QString userId_;
    SortedQuery query_;
};
