/*
 * Drives the main window through its actions on a small register and checks the grid, the balances
 * and the timer afterwards. SetUp writes the settings and two rows, then starts the window on
 * them. Dialogs opened by an action reach the scripted modal runner, which hands them to a
 * callback set by the test; the callback fills in or inspects the dialog before the action
 * returns.
 */
#include "TransactionsFixture.h"

#include "app/ui/RegisterModel.h"
#include "app/ui/TfrmMain.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "transactions/ui/TfrmPayees.h"
#include "transactions/ui/TfrmTransaction.h"
#include "users/ui/DateBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The main window on a database with one user without a password and one file.
class MainWindowCommandsTest : public TransactionsFixture {
protected:
    // The order of these members matters: settings needs the directory, ui takes modal and
    // settings, and window, declared last, is destroyed first.
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    // The transaction editor gets editor; any other window is accepted as it is.
    std::function<bool(TfrmTransaction&)> editor;
    std::function<bool(QDialog&)> other = [](QDialog&) { return true; };
    // The callbacks are read when a dialog opens, so a test can set them after the window exists.
    // Without an editor callback a transaction dialog gets false.
    ScriptedModalRunner modal{[this](QDialog& d) {
        if (auto* f = dynamic_cast<TfrmTransaction*>(&d))
            return editor ? editor(*f) : false;
        return other(d);
    }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;

    void SetUp() override {
        // The settings and both rows have to be in place before startUp() runs.
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        addRow([](TestDatabase::Row& r) {
            r.date = QDate(2024, 2, 1);
            r.payType = QStringLiteral("Debit Card");
            r.amount = Money::fromUnits(40);
        });
        addRow([](TestDatabase::Row& r) {
            r.date = QDate(2024, 4, 1);
            r.payType = QStringLiteral("Debit Card");
            r.amount = Money::fromUnits(10);
        });
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), t.dir());
        ASSERT_TRUE(window->startUp({}));
        ASSERT_EQ(window->currentFileId(), fileId);
    }

    // A disabled action ignores trigger() silently, so its state is asserted first. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void trigger(const char* name) {
        QAction* a = window->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    QString gridText(int column) const {
        const QModelIndex current = window->gridRegister()->currentIndex();
        return window->registerModel()->index(current.row(), column).data().toString();
    }
};

TEST_F(MainWindowCommandsTest, AddUsingDateSavesAndSelectsTheNewRowWithItsBalance) {
    ASSERT_TRUE(window->selectRegisterRow(window->registerView().rows()[0].registerId));
    bool timerStopped = false;
    editor = [&](TfrmTransaction& f) {
        timerStopped = !window->timer().isActive();
        EXPECT_EQ(f.edtDate->text(), QStringLiteral("2/1/2024"));
        f.cboPayee->setEditText(QStringLiteral("Grocer"));
        f.edtAmount->setText(QStringLiteral("15.25"));
        // The callback returns false and yet the row is saved: the click on OK decides the
        // outcome.
        f.btnOk->click();
        return false;
    };
    trigger("gmAdd");
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(window->timer().isActive());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    const QString id = window->selectedRegisterId();
    ASSERT_EQ(window->registerView().indexOf(id), 1);
    EXPECT_EQ(gridText(RegisterModel::ColPayee), QStringLiteral("Grocer"));
    EXPECT_EQ(gridText(RegisterModel::ColCheckNo), QStringLiteral("1"));
    // Starting from 1,000.00, taking off 40.00 and 15.25 gives 944.75. The April row of 10.00
    // brings the total to 934.75, which is 9347500 raw at 10,000 per unit.
    EXPECT_EQ(gridText(RegisterModel::ColBalance), QStringLiteral("$944.75"));
    EXPECT_EQ(window->registerView().actualTotal(), Money::fromRaw(9347500));
}

TEST_F(MainWindowCommandsTest, EditChangesTheSelectedRowAndKeepsItSelected) {
    const QString first = window->registerView().rows()[0].registerId;
    ASSERT_TRUE(window->selectRegisterRow(first));
    editor = [](TfrmTransaction& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Edit Transaction"));
        // isVisibleTo() tells whether the box would show along with its dialog, so the answer
        // holds even if the dialog is not on screen.
        EXPECT_FALSE(f.chkRepeat->isVisibleTo(&f));
        f.rbIncome->setChecked(true);
        f.cboPayee->setEditText(QStringLiteral("Refund"));
        f.btnOk->click();
        return false;
    };
    trigger("btnEdit");
    EXPECT_EQ(window->selectedRegisterId(), first);
    // The expense of 40 has become an income, so 1,000 plus 40 instead of minus. An income has no
    // pay type, hence the empty column.
    EXPECT_EQ(gridText(RegisterModel::ColBalance), QStringLiteral("$1,040.00"));
    EXPECT_EQ(gridText(RegisterModel::ColPayType), QString());
}

TEST_F(MainWindowCommandsTest, PayeesFromTheGridMenuOpenOnTheExpenseSide) {
    // Starts as false, so it also proves that a payees window was opened at all.
    bool expense = false;
    other = [&](QDialog& d) {
        if (auto* w = dynamic_cast<TfrmPayees*>(&d))
            expense = w->rbExpense()->isChecked();
        return false;
    };
    trigger("gmPayees");
    EXPECT_TRUE(expense);
    EXPECT_TRUE(window->timer().isActive());
}

} // namespace
