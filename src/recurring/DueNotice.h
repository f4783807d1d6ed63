#pragma once

#include <QString>

// What a due scan that found unreviewed items does about them. With the main
// window in sight the due window opens at once. With the window minimised or
// hidden, a due window popping up alone would come from nowhere, so the
// notification area says it once instead; the next message waits until the
// window has been back in sight or the items have been reviewed, so a scan
// every few seconds does not repeat it.
class DueNotice {
public:
    enum class Action { None, OpenDueWindow, Notify };

    // hasDue: the open file has unreviewed due rows; away: the main window is
    // minimised or hidden.
    Action afterScan(bool hasDue, bool away);

    static QString title();
    static QString message(const QString& fileName);

private:
    bool notified_ = false;
};
