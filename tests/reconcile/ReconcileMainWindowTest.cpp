/*
 * Drives the main window from start-up to its dialogs without a user. A test triggers a menu
 * action, the scripted modal runner records the dialog's title and hands the dialog to the current
 * script, and the test then checks the titles, the prompts or the register's Bank total. The
 * fixture prepares settings and data first, then creates and starts the window, because start-up
 * works on both.
 */
#include "app/ui/TfrmMain.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "forecast/ui/TfrmBalanceChart.h"
#include "platform/IniFile.h"
#include "platform/ui/UiContext.h"
#include "reconcile/ui/TfrmReconcile.h"
#include "users/ui/DateBox.h"

// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// this file's inlining reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window on a file with two uncleared transactions.
class ReconcileMainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    TestDatabase data;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    QStringList shown;
    // The runner's lambda looks this member up when a dialog is shown, so a test may replace the
    // script after the window has been built.
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    ScriptedModalRunner modal{[this](QDialog& d) {
        shown << d.windowTitle();
        return script(d);
    }};
    // Built from prompts, modal and settings, so it is declared after them; the window comes later
    // still and is destroyed before it.
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;
    QString alice = data.addUser(QStringLiteral("Alice"));
    QString checking = data.addFile(alice, QStringLiteral("Checking"), Money::fromUnits(100));

    void SetUp() override {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        // Both dates lie before today, so a statement dated today covers both rows.
        for (int day : {3, 4}) {
            TestDatabase::Row r;
            r.date = QDate::currentDate().addDays(-day);
            r.amount = Money::fromUnits(10);
            r.payType = QStringLiteral("Check");
            data.addRow(checking, r);
        }
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), data.dir());
        ASSERT_TRUE(window->startUp({}));
        // Drops titles recorded during start-up, so a test compares just the dialogs it opened
        // itself.
        shown.clear();
    }
};

} // namespace

TEST_F(ReconcileMainWindowTest, ToolsAndToolbarMenusOpenBothWindows) {
    QAction* reconcile = window->action(QStringLiteral("miReconcile"));
    ASSERT_TRUE(reconcile);
    EXPECT_EQ(reconcile->text(), QStringLiteral("Reconcile..."));
    EXPECT_EQ(reconcile->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    ASSERT_TRUE(window->action(QStringLiteral("miBalanceChart")));
    QStringList inToolBarMenu;
    for (QAction* a : window->toolBarMenu()->actions())
        inToolBarMenu << a->text();
    EXPECT_EQ(inToolBarMenu,
              (QStringList{QStringLiteral("Reconcile..."), QStringLiteral("Balance Chart...")}));

    script = [](QDialog& d) { return dynamic_cast<TfrmBalanceChart*>(&d) != nullptr; };
    // Index 1 is the chart and index 0 is reconcile, so the titles arrive in the reverse of menu
    // order.
    window->toolBarMenu()->actions()[1]->trigger();
    window->toolBarMenu()->actions()[0]->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Balance Chart in file: Checking"),
                                  QStringLiteral("Reconcile in file: Checking")}));
    EXPECT_TRUE(window->timer().isActive());
}

TEST_F(ReconcileMainWindowTest, FinishRefreshesTheRegistersBankTotal) {
    EXPECT_EQ(window->registerView().footerText(2), QStringLiteral("Bank $100.00"));
    script = [](QDialog& d) {
        // Casting to a reference throws if another dialog opens, where a pointer cast would give
        // null.
        auto& w = dynamic_cast<TfrmReconcile&>(d);
        w.btnTickAll->click();
        // Begin 100 less two expenses of 10 is 80, so the difference is zero and no question is
        // asked.
        w.edtStatementBalance->setText(QStringLiteral("80"));
        w.btnFinish->click();
        return true;
    };
    window->action(QStringLiteral("miReconcile"))->trigger();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(window->registerView().footerText(2), QStringLiteral("Bank $80.00"));
    // The script types no date, so the rows are cleared with the date the window starts with,
    // which is today.
    for (const RegisterRow& r : window->registerView().rows())
        EXPECT_EQ(r.clearDate, QDate::currentDate());
}
