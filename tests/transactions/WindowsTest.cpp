/*
 * Drives the pay type, payee and transaction windows against a fresh database, with a script
 * acting for the person at each modal dialog. A test sets `script` and queues `prompts.answers`,
 * then calls a window method or a transaction command; when that opens a dialog, the modal runner
 * hands it to the script, which fills fields, clicks and checks from inside the call. Afterwards
 * the test compares the messages shown, the grid or register view, or the database itself. Script
 * and settings must be in place before the call that opens the dialog.
 */
#include "TransactionsFixture.h"

#include "WindowFocus.h"
#include "data/RegisterView.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "transactions/PayeeMemory.h"
#include "transactions/TransactionCommands.h"
#include "transactions/ui/TfrmPayType.h"
#include "transactions/ui/TfrmPayTypes.h"
#include "transactions/ui/TfrmPayees.h"
#include "transactions/ui/TfrmTransaction.h"
#include "transactions/ui/TransactionWindows.h"
#include "users/ui/DateBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using Button = Prompts::Button;

// Members are initialised in the order written, so the temporary directory must come before the
// settings file inside it, and the modal runner and settings before the UiContext built from them.
class WindowsTest : public TransactionsFixture {
protected:
    QTemporaryDir settingsDir;
    IniFile settings{settingsDir.filePath(QStringLiteral("ledgerine.ini"))};
    // Each modal window is handed to the current script.
    std::function<bool(QDialog&)> script;
    // The lambda looks at `script` when a dialog opens, so a test can assign or replace it after
    // the fixture is built; with no script set it answers false. False does not undo an OK the
    // script has pressed: scripts below return it after adding a record.
    ScriptedModalRunner modal{[this](QDialog& d) { return script ? script(d) : false; }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};

    QStringList gridColumn(const ListWindow& w, int column = 0) const {
        QStringList values;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            values << w.model()->index(r, column).data().toString();
        return values;
    }
};

TEST_F(WindowsTest, PayTypesWindowRefusesFixedAndUsedPayTypes) {
    const QString standing = t.addPayType(QStringLiteral("Standing Order"));
    addUse(QStringLiteral("due"), QStringLiteral("PayTypeID"), standing);
    TfrmPayTypes w(ui, db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pay Types"));
    for (const char* name : {"Void", "Standing Order"}) {
        ASSERT_TRUE(w.selectId(t.payTypeId(QString::fromLatin1(name))));
        w.DelBtnClick();
    }
    EXPECT_EQ(prompts.shown,
              (QStringList{QStringLiteral("'Void' Pay Type cannot be deleted."),
                           QStringLiteral("Cannot delete Pay Type.  Pay Type is already assigned "
                                          "to a Due Transaction.")}));
    // Ten is the added "Standing Order" plus the nine the fresh database already lists, so neither
    // click removed a row.
    EXPECT_EQ(w.rowCount(), 10);
}

TEST_F(WindowsTest, DeletingTheDefaultPayTypeInTheWindowMovesTheCheckMark) {
    TfrmPayTypes w(ui, db());
    prompts.answers = {Button::Yes};
    ASSERT_TRUE(w.selectId(t.payTypeId(QStringLiteral("Check"))));
    w.DelBtnClick(); // refused: "Check" stays the default
    PayTypeList(db()).edit(t.payTypeId(QStringLiteral("Transfer")), true, false);
    ASSERT_TRUE(w.selectId(t.payTypeId(QStringLiteral("Transfer"))));
    w.DelBtnClick();
    const QStringList names = gridColumn(w);
    // The check mark is read from row 0 below, so this first pins down which pay type that row is.
    ASSERT_EQ(names.first(), QStringLiteral("ATM Withdraw"));
    EXPECT_FALSE(names.contains(QStringLiteral("Transfer")));
    EXPECT_EQ(w.model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(WindowsTest, AddPayTypeDialogKeepsItselfOpenOnADuplicate) {
    TfrmPayTypes w(ui, db());
    int tries = 0;
    script = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmPayType&>(d);
        // Differs from the listed "Debit Card" in case only and must still count as a duplicate.
        dialog.edtPaytype->setText(QStringLiteral("debit card"));
        dialog.btnOkClick();
        tries += dialog.result() == -1; // still open
        dialog.edtPaytype->setText(QStringLiteral("Cash"));
        dialog.chkDefault->setChecked(true);
        dialog.btnOkClick();
        return false;
    };
    w.AddBtnClick();
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("Pay Type already exists.  Try again.")});
    // After the dialog closes the window has moved its selection to the new row, which is why
    // selectedId() can serve to look up "Cash".
    EXPECT_EQ(w.grid()->currentIndex().data().toString(), QStringLiteral("Cash"));
    EXPECT_EQ(PayTypeList(db()).find(w.selectedId())->isDefault, true);
    EXPECT_EQ(PayTypeList(db()).defaultId(), w.selectedId());
}

TEST_F(WindowsTest, PayeesWindowShowsOneSideButDeletesUnusedOfBoth) {
    t.addPayee(QStringLiteral("Bakery"), true);
    t.addPayee(QStringLiteral("Lottery"), false);
    addRow([](TestDatabase::Row& r) { r.payee = QStringLiteral("Grocer"); });
    TfrmPayees w(ui, db());
    w.setExpense(true);
    EXPECT_EQ(gridColumn(w), (QStringList{QStringLiteral("Bakery"), QStringLiteral("Grocer")}));
    w.setExpense(false);
    EXPECT_EQ(gridColumn(w), QStringList{QStringLiteral("Lottery")});
    w.setExpense(true);
    prompts.answers = {Button::Yes};
    w.btnDeleteAllClick();
    EXPECT_EQ(gridColumn(w), QStringList{QStringLiteral("Grocer")});
    // The grid shows the expense side alone, so the loss of "Lottery" has to be checked in the
    // database: one payee of three is left.
    EXPECT_EQ(PayeeList(db()).all().size(), 1u);

    ASSERT_TRUE(w.selectId(PayeeList(db()).all().front().id));
    w.DelBtnClick();
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Cannot delete Payee.  Payee is already "
                                                   "assigned to a Transaction."));
}

// Adds a register view and an editing session on the fixture's file, so tests can go through
// TransactionCommands as well as the dialog. The session is built from the view and has to be
// declared after it. `selected` is passed to the add command and overwritten by its callback.
class TransactionWindowTest : public WindowsTest {
protected:
    RegisterView view{db(), Regional::defaults()};
    TransactionCommands::Session session{db(), prompts, view, userId, fileId};
    QString selected;
    bool repeatFlag = false;

    void SetUp() override {
        view.setFileId(fileId);
        view.RefreshRegister();
    }
    // Returns the new row's id, or an empty string when the dialog is cancelled. The dialog is
    // opened and scripted within this call, so what the script captures by reference is still
    // alive.
    QString add(TransactionCommands::AddDate from = TransactionCommands::AddDate::Today) {
        return TransactionCommands::add(
            session, from, selected, repeatFlag,
            TransactionWindows::editorShower(ui, db(), ListGridLook{}, nullptr),
            [this](const QString& id) { selected = id; });
    }
};

TEST_F(TransactionWindowTest, AddThroughTheDialogSelectsTheNewRowWithItsBalance) {
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Debit Card");
        r.amount = Money::fromUnits(100);
        r.date = QDate::currentDate().addDays(-1);
    });
    addRow([](TestDatabase::Row& r) { r.date = QDate::currentDate().addDays(1); });
    view.RefreshRegister();
    script = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmTransaction&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Add Transaction"));
        EXPECT_EQ(f.firstField(), static_cast<QWidget*>(f.edtDate));
        EXPECT_TRUE(f.edtCheckNo->isEnabled()); // "Check" is the default pay type
        EXPECT_EQ(f.edtCheckNo->value(), 1);
        f.cboPayee->setEditText(QStringLiteral("Grocer"));
        f.edtAmount->setText(QStringLiteral("$12.50"));
        // click() goes through the button's signal, so this also proves that OK is connected,
        // unlike a direct btnOkClick().
        f.btnOk->click();
        return false;
    };
    const QString id = add();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(selected, id);
    const int row = view.indexOf(id);
    ASSERT_EQ(row, 1); // between yesterday's and tomorrow's rows
    const RegisterRow& r = view.rows()[1];
    EXPECT_EQ(r.payee, QStringLiteral("Grocer"));
    EXPECT_EQ(r.payType, QStringLiteral("Check"));
    EXPECT_EQ(r.checkNo, 1);
    // Raw amounts count ten-thousandths: 125000 is 12.50.
    EXPECT_EQ(r.amount, Money::fromRaw(125000));
    // 1000 to begin with, less yesterday's 100 and this 12.50, gives 887.50; tomorrow's row comes
    // later and does not enter this balance.
    EXPECT_EQ(r.balance, Money::fromUnits(1000 - 100) - Money::fromRaw(125000));
    EXPECT_EQ(view.actualTotal(), r.balance);
    EXPECT_TRUE(PayeeList(db()).findByName(QStringLiteral("Grocer"), true));
}

TEST_F(TransactionWindowTest, RefusalsKeepTheDialogOpenAndIncomeDisablesPayType) {
    // The dialog takes up these settings as it opens, so they are written first; "Amount" then
    // corresponds to entry 4 of the first-field menu, and "New Payee" makes an unknown payee raise
    // a question.
    settings.writeString(QStringLiteral("General"), QStringLiteral("Active Control"),
                         QStringLiteral("Amount"));
    settings.writeBool(QStringLiteral("General"), QStringLiteral("New Payee"), true);
    prompts.answers = {Button::No};
    int closedEarly = 0;
    script = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmTransaction&>(d);
        EXPECT_EQ(f.firstField(), static_cast<QWidget*>(f.edtAmount));
        EXPECT_TRUE(f.miFirstField[4]->isChecked());
        EXPECT_TRUE(f.miNewPayee->isChecked());
        f.edtCheckNo->setValue(0);
        f.btnOkClick(); // a Check without a number
        closedEarly += f.result() != -1;
        // Income needs no pay type or check number, so the next OK gets past the first refusal and
        // reaches the payee question.
        f.rbIncome->setChecked(true);
        EXPECT_FALSE(f.cboPayType->isEnabled());
        EXPECT_FALSE(f.edtCheckNo->isEnabled());
        f.cboPayee->setEditText(QStringLiteral("Employer"));
        f.btnOkClick(); // the new payee is refused (No), so none is chosen
        closedEarly += f.result() != -1;
        EXPECT_EQ(f.cboPayee->currentText(), QString());
        f.btnOkClick();
        closedEarly += f.result() != -1;
        // The menu choice must be stored even though the dialog is then cancelled: entry 2 is read
        // back as "Payee" below.
        f.miFirstField[2]->setChecked(true);
        f.btnCancel->click();
        return false;
    };
    EXPECT_TRUE(add().isEmpty());
    EXPECT_EQ(closedEarly, 0);
    EXPECT_EQ(prompts.shown,
              (QStringList{QStringLiteral("'Check' and 'Void' Pay Types must have a Check No."),
                           QStringLiteral("Employer: Is not in your Payee List,\n"
                                          "Click Yes if you want to use it."),
                           QStringLiteral("A Payee is required.")}));
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("Active Control"), {}),
              QStringLiteral("Payee"));
}

TEST_F(TransactionWindowTest, LeavingThePayeeFillsThisUsersMemoryAndListWindowsRefreshTheBoxes) {
    const QString grocer = t.addPayee(QStringLiteral("Grocer"));
    const QString food = t.addMemo(QStringLiteral("Food"));
    PayeeMemory(db(), userId).remember(grocer, food, Money::fromUnits(25));
    // One script serves both windows: btnPayeeClick() opens the payee list while the editor's
    // script is still running, which calls the script a second time. The pointer cast gives null
    // for the list window and falls through to the reference cast, which throws for any other
    // dialog.
    script = [&](QDialog& d) {
        if (auto* f = dynamic_cast<TfrmTransaction*>(&d)) {
            f->cboPayee->setEditText(QStringLiteral("grocer"));
            // Leaving the box matches "grocer" without regard to case, takes the stored spelling,
            // and fills memo and amount from what was remembered for this user.
            f->cboPayeeExit();
            EXPECT_EQ(f->cboPayee->currentText(), QStringLiteral("Grocer"));
            EXPECT_EQ(f->cboMemo->currentText(), QStringLiteral("Food"));
            EXPECT_EQ(f->edtAmount->text(), QStringLiteral("25.00"));
            f->btnPayeeClick(); // the list window adds a payee
            EXPECT_NE(f->cboPayee->findText(QStringLiteral("Bakery")), -1);
            return false;
        }
        auto& list = dynamic_cast<TfrmPayees&>(d);
        EXPECT_TRUE(list.rbExpense()->isChecked());
        // Written straight to the database rather than through the list window, so the editor can
        // show "Bakery" only if it reloads its box when that window returns.
        PayeeList(db()).create(QStringLiteral("Bakery"), true);
        return false;
    };
    add();
}

TEST_F(TransactionWindowTest, AnAmountThatDoesNotReadIsRefusedAtOkAndNothingElseIsSaved) {
    const QString grocer = t.addPayee(QStringLiteral("Grocer"));
    // 23.75 is remembered for this payee as bait: it must not replace the unreadable text when
    // focus moves from the payee box to the amount.
    PayeeMemory(db(), userId).remember(grocer, QString(), Money::fromRaw(237500));
    const QString old = addRow([](TestDatabase::Row& r) {
        r.payee = QStringLiteral("Landlord");
        r.amount = Money::fromUnits(30);
    });
    view.RefreshRegister();
    // The text as it reaches the box other than by typing (pasted, or from a
    // window of another program), and what OK does with it.
    const auto refusedThenCorrected = [&](const QString& bad, const QString& good) {
        // `bad` and `good` are copied because the returned lambda runs after this call has ended,
        // when references to its parameters would dangle.
        return [&, bad, good](QDialog& d) {
            auto& f = dynamic_cast<TfrmTransaction&>(d);
            EXPECT_TRUE(activateWindow(f));
            if (f.windowTitle() == QStringLiteral("Add Transaction"))
                f.cboPayee->setEditText(QStringLiteral("Grocer"));
            f.cboPayee->setFocus();
            f.edtAmount->setText(bad);
            f.btnOkClick();
            EXPECT_EQ(f.result(), -1) << bad.toStdString();
            EXPECT_EQ(f.edtAmount->text(), bad);
            EXPECT_EQ(QApplication::focusWidget(), f.edtAmount);
            f.edtAmount->setText(good);
            f.btnOkClick();
            return f.result() == QDialog::Accepted;
        };
    };
    // The second character is the letter O, not a zero.
    script = refusedThenCorrected(QStringLiteral("1O.00"), QStringLiteral("10.00"));
    const QString added = add();
    ASSERT_FALSE(added.isEmpty());
    script = refusedThenCorrected(QStringLiteral("abc"), QStringLiteral("31.50"));
    selected = old;
    ASSERT_EQ(
        TransactionCommands::edit(
            session, old, TransactionWindows::editorShower(ui, db(), ListGridLook{}, nullptr)),
        old);
    EXPECT_EQ(prompts.shown, (QStringList{QStringLiteral("'1O.00' is not a valid amount."),
                                          QStringLiteral("'abc' is not a valid amount.")}));
    view.RefreshRegister();
    EXPECT_EQ(view.rows()[view.indexOf(added)].amount, Money::fromUnits(10));
    EXPECT_EQ(view.rows()[view.indexOf(old)].amount, Money::fromRaw(315000));
}

// Sends text key by key and expects the box to drop whatever an amount cannot hold, keeping the
// rest. "abc12.5.0" loses the letters and the second point and leaves "12.50"; "$1,234.56789"
// loses its fifth decimal, as amounts keep four. The `de` cases swap the two separators, so in
// "12,5,0 $" the second comma and the foreign "$" go while the space stays.
TEST_F(TransactionWindowTest, TheAmountBoxTakesOnlyWhatAnAmountCanHold) {
    Regional de;
    de.decimalSeparator = u',';
    de.thousandSeparator = u'.';
    de.currencyString = QStringLiteral("€");
    de.currencyFormat = 3;
    const struct {
        const Regional regional;
        const char* typed;
        const char* shown;
    } cases[] = {
        {Regional::defaults(), "1O.00", "1.00"},
        {Regional::defaults(), "abc12.5.0", "12.50"},
        {Regional::defaults(), "$1,234.56789", "$1,234.5678"},
        {Regional::defaults(), "(12.50)", "(12.50)"},
        {de, "1.234,50 €", "1.234,50 €"},
        {de, "12,5,0 $", "12,50 "},
    };
    for (const auto& c : cases) {
        UiContext regionalUi{prompts, modal, settings, c.regional};
        script = [&](QDialog& d) {
            auto& f = dynamic_cast<TfrmTransaction&>(d);
            EXPECT_TRUE(activateWindow(f));
            f.edtAmount->setFocus();
            f.edtAmount->clear();
            for (const QChar ch : QString::fromUtf8(c.typed)) {
                // The key code is 0 because the box inserts the event's text; sendEvent() delivers
                // at once, so the result can be read straight after the loop.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(f.edtAmount, &press);
            }
            EXPECT_EQ(f.edtAmount->text(), QString::fromUtf8(c.shown)) << c.typed;
            return false;
        };
        TransactionCommands::add(
            session, TransactionCommands::AddDate::Today, selected, repeatFlag,
            TransactionWindows::editorShower(regionalUi, db(), ListGridLook{}, nullptr));
    }
}

// Focus leaving the memo box for another window must ask nothing, while focus moving to the amount
// in the same dialog must ask about the unknown memo once. Without the first rule, opening a
// message box could itself set off the question.
TEST_F(TransactionWindowTest, LeavingAFieldForAnotherWindowAsksNothing) {
    settings.writeBool(QStringLiteral("General"), QStringLiteral("New Memo"), true);
    prompts.answers = {Button::No};
    script = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmTransaction&>(d);
        EXPECT_TRUE(activateWindow(f));
        f.cboMemo->setFocus(Qt::TabFocusReason);
        f.cboMemo->setEditText(QStringLiteral("Odd memo"));
        QWidget other; // a message box or a list window
        EXPECT_TRUE(activateWindow(other));
        EXPECT_TRUE(prompts.shown.isEmpty());
        EXPECT_TRUE(activateWindow(f));
        f.edtAmount->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(prompts.shown.size(), 1);
        f.btnCancel->click();
        return false;
    };
    EXPECT_TRUE(add().isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("memo")), 0);
}

} // namespace
