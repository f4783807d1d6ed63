#pragma once

#include "data/Money.h"
#include "recurring/SortedQuery.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
class Prompts;

// One row of the due window: a due item with the texts of its pay type, payee
// and memo (empty where the entry is missing).
struct DueEntry {
    QString dueId;
    QDate dueDate;
    QString payType;
    QString payee;
    QString memo;
    bool cleared = false;
    Money amount;
    bool expense = true;
    QString fileName;
    QString fileId;
    bool reviewed = false;
    QString payeeId;
    QString memoId;
    QString payTypeId;
};

// The due window's query: the due items of one user in one file, in the order
// of its last line, which a click on a column title replaces.
class DueList {
public:
    static inline const QString DeleteQuestion = QStringLiteral("Delete selected due items?");

    // The fields of the window's columns "Date", "Pay Type", "Payee", "Memo",
    // "Amount", which are also the fields the sort clauses name.
    static const QStringList& columnFields();

    DueList(const Database& db, QString userId, QString fileId);

    SortedQuery& query() { return query_; }
    const SortedQuery& query() const { return query_; }

    // Every due item of the user in the file, reviewed or not, in query order.
    std::vector<DueEntry> load() const;
    // Only the reviewed or only the unreviewed ones.
    std::vector<DueEntry> load(bool reviewed) const;

    // Deletes the due rows after the question; nothing happens and nothing is
    // asked without rows. True when they were deleted.
    bool remove(const QStringList& dueIds, Prompts& prompts) const;

private:
    const Database& db_;
    QString userId_;
    QString fileId_;
    SortedQuery query_;
};
