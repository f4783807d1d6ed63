#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// A row of table due: one occurrence of a recurring transaction waiting for
// review.
struct DueRecord {
    QString dueId;
    QString userId;
    QString fileId;
    QDate dueDate;
    QString payTypeId;
    QString payeeId;
    QString memoId;
    Money amount;
    bool expense = true;
    bool cleared = false;
    bool reviewed = false;
};

// The timed scan that turns the occurrences of recurring transactions into due
// rows. It walks only the open file's items of the current user. An item whose
// NextDate less its DaysBefore has been reached gets one due row per
// occurrence up to today (missed periods are caught up, each with its own
// date); then its NextDate moves past them, or a "Once" item is deleted.
class DueScan {
public:
    explicit DueScan(const Database& db) : db_(db) {}

    // One scan; returns the due rows made, in the order made. Throws
    // EngineError; the items finished before an error keep their rows.
    std::vector<DueRecord> run(const QString& userId, const QString& fileId, const QDate& today);

    // Whether the file has due rows of the user that nobody has reviewed yet.
    bool hasUnreviewed(const QString& userId, const QString& fileId) const;

    // What one tick of the timer does: the scan, any error of it dropped (the
    // next tick scans again), and whether the due window is to open.
    bool tick(const QString& userId, const QString& fileId, const QDate& today);

private:
    void scanItem(const QString& reoccurId, const QDate& today, std::vector<DueRecord>& made);

    const Database& db_;
};
