/*
 * Starts the real main window on a temporary user and drives the recurring-transaction commands
 * through it. The fixture stores an item due today, then creates and starts the window; a test
 * calls DueScan by hand or triggers a menu action. Modal windows do not wait for a user: the
 * runner records the caption and passes the dialog to a replaceable script, so a test can check
 * which windows opened and what closing them did to the register.
 */
#include "app/ui/TfrmMain.h"
#include "data/RecordId.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "platform/IniFile.h"
#include "platform/ui/UiContext.h"
#include "recurring/DueNotice.h"
#include "recurring/ui/RecurringCommands.h"
#include "recurring/ui/TfrmDue.h"

// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// this file's inlining reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window started on a user with one file that has a recurring item
// due today.
class RecurringMainWindowTest : public ::testing::Test {
protected:
    // Declaration order matters: settings needs this directory, ui needs prompts, modal and
    // settings, and window, declared after them, is destroyed before them.
    QTemporaryDir programDir;
    TestDatabase data;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    QStringList shown; // captions of the modal windows
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    // script is read when a dialog runs, not here, so a test can replace it after the window
    // exists.
    ScriptedModalRunner modal{[this](QDialog& d) {
        shown << d.windowTitle();
        return script(d);
    }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;
    DueNotice notice;
    QString alice = data.addUser(QStringLiteral("Alice"));
    QString checking = data.addFile(alice, QStringLiteral("Checking"));

    // The password and the item are written before the window is created, so that start-up finds
    // both.
    void SetUp() override {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        data.db()
            .prepare(QStringLiteral(
                "INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, \"Repeat\", PayTypeID, "
                "PayeeID, Amount, Expense, DaysBefore, Cleared) "
                "VALUES (?1, ?2, ?3, ?4, 'Monthly', ?5, ?6, 250000, 1, 0, 0)"))
            .bind(1, NewRecordId())
            .bind(2, alice)
            .bind(3, checking)
            .bind(4, QDate::currentDate())
            .bind(5, data.payTypeId(QStringLiteral("Check")))
            .bind(6, data.addPayee(QStringLiteral("Landlord")))
            .exec();
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), data.dir());
        ASSERT_TRUE(window->startUp({}));
        // Drops captions recorded during start-up; the tests count only the windows they open
        // themselves.
        shown.clear();
    }
};

TEST_F(RecurringMainWindowTest, TickOpensTheDueWindowAndItsCloseFillsTheRegister) {
    script = [](QDialog& d) {
        // A cast to a reference throws if some other dialog opens, so a wrong window fails the
        // test.
        auto& due = dynamic_cast<TfrmDue&>(d);
        due.gridDue->selectAll();
        due.btnClose->click();
        return true;
    };
    RecurringCommands::DueScan(*window, notice);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Due Transactions in file: Checking")});
    ASSERT_EQ(window->registerView().rows().size(), 1u);
    const RegisterRow& posted = window->registerView().rows()[0];
    EXPECT_EQ(posted.checkNo, 1);
    EXPECT_TRUE(posted.tag);
    EXPECT_EQ(window->selectedRegisterId(), posted.registerId);
    EXPECT_TRUE(window->timer().isActive());

    // Nothing new is due: the next tick opens nothing.
    RecurringCommands::DueScan(*window, notice);
    // The list was not cleared, so the one caption is still that of the first scan.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(RecurringMainWindowTest, MinimisedWithoutNotificationAreaStillOpensTheDueWindow) {
    // The offscreen desktop has no notification area to say it in.
    window->show();
    window->showMinimized();
    // Without this check the test could pass on a window that never counted as away.
    ASSERT_TRUE(window->isAway());
    RecurringCommands::DueScan(*window, notice);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Due Transactions in file: Checking")});
}

TEST_F(RecurringMainWindowTest, MenuCommandsOpenTheWindows) {
    // Triggering a disabled action does nothing, so a disabled command would otherwise show up
    // only as a missing caption.
    for (const char* name : {"gmDue", "miReoccur", "btnReoccur"})
        ASSERT_TRUE(window->action(QLatin1String(name))->isEnabled()) << name;
    window->action(QStringLiteral("gmDue"))->trigger();
    window->action(QStringLiteral("miReoccur"))->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Due Transactions in file: Checking"),
                                  QStringLiteral("Reoccurring Transactions for Alice")}));
    EXPECT_TRUE(window->timer().isActive());
}

} // namespace
