/*
 * Chooses between window and notice: successive scans with items due while away give Notify, None,
 * None, until one in sight or with nothing due clears notified_.
 */
#include "recurring/DueNotice.h"

DueNotice::Action DueNotice::afterScan(bool hasDue, bool away) {
    if (!hasDue || !away) {
        notified_ = false;
        return hasDue ? Action::OpenDueWindow : Action::None;
    }
    if (notified_)
        return Action::None;
    notified_ = true;
    return Action::Notify;
}

QString DueNotice::title() {
    return QStringLiteral("Due Transactions");
}

QString DueNotice::message(const QString& fileName) {
    return QStringLiteral("Transactions are due in file: %1. Click here to review them.")
        .arg(fileName);
}
