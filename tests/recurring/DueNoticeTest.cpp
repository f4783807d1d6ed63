/*
 * Runs one notice object through a series of scans and checks the action after each. The steps
 * depend on each other: a message is given once while the window is away, and it may come again
 * after the window was in sight or a scan found nothing due. Reordering the steps therefore
 * changes the expected actions.
 */
#include "recurring/DueNotice.h"

#include <gtest/gtest.h>

namespace {

using Action = DueNotice::Action;

// Scans in a row, each with what it found and where the main window was.
TEST(DueNotice, SaysItOnceWhileAwayAndOpensTheWindowInSight) {
    struct Step {
        bool hasDue;
        bool away;
        Action expected;
        const char* why;
    };
    const Step steps[] = {
        {false, false, Action::None, "nothing due"},
        {true, false, Action::OpenDueWindow, "in sight: the window opens at once"},
        {true, true, Action::Notify, "minimised: a message instead"},
        {true, true, Action::None, "the next scans do not repeat it"},
        {true, true, Action::None, "nor the one after"},
        {true, false, Action::OpenDueWindow, "back in sight: the window opens"},
        {true, true, Action::Notify, "away again: a new message"},
        {false, true, Action::None, "reviewed meanwhile"},
        {true, true, Action::Notify, "new items while still away"},
    };
    DueNotice notice;
    for (const Step& s : steps)
        EXPECT_EQ(notice.afterScan(s.hasDue, s.away), s.expected) << s.why;
}

} // namespace
