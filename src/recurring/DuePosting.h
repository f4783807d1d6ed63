#pragma once

#include "recurring/DueList.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// What the due window does when it closes: the rows it showed unreviewed are
// marked reviewed, and the rows the user selected become register
// transactions of the open file.
class DuePosting {
public:
    struct Result {
        QStringList registerIds; // the transactions posted, in order
        QStringList postedDueIds;
        std::optional<QString> error; // why posting stopped
        QString lastRegisterId() const {
            return registerIds.isEmpty() ? QString() : registerIds.last();
        }
    };

    DuePosting(const Database& db, QString fileId);

    // Marks the due rows reviewed, so that the window does not open again for
    // them. Throws EngineError.
    void markReviewed(const QStringList& dueIds) const;

    // Posts the rows in the given order: TransDate the due date, pay type,
    // payee, memo, side and amount copied, Tag set; "Check" and "Void" rows take
    // the file's next check numbers in turn; a cleared item is cleared on today
    // (the day of posting). The due rows stay as they are. On an error the rows
    // posted before it stay posted and the error is returned.
    Result post(const std::vector<DueEntry>& selected, const QDate& today) const;

private:
    const Database& db_;
    QString fileId_;
};
