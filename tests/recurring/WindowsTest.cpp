/*
 * Tests the due window, the list of recurring items and its add and edit dialog as real widgets,
 * over a temporary database and settings file. Due rows come from addItem and a scan; a test then
 * selects rows, clicks buttons or calls the handlers, and checks the tables, the settings and the
 * prompts. Dialogs opened by another window go through the modal runner to script. Windows a test
 * builds itself are not run modally, so the test closes them and reads the result from them
 * directly.
 */
#include "RecurringFixture.h"

#include "WindowFocus.h"
#include "engine/EngineError.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "recurring/DueList.h"
#include "recurring/DueScan.h"
#include "recurring/ReoccurEditor.h"
#include "recurring/ui/RecurringGrid.h"
#include "recurring/ui/TfrmDue.h"
#include "recurring/ui/TfrmReoccur.h"
#include "recurring/ui/TfrmReoccurDlg.h"
#include "users/ui/DateBox.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using Button = Prompts::Button;
QDate june(int day) {
    return QDate(2024, 6, day);
}

class RecurringWindowsTest : public RecurringFixture {
protected:
    // Declared before settings, which takes its path from here; ui and look in turn need settings
    // to exist.
    QTemporaryDir settingsDir;
    IniFile settings{settingsDir.filePath(QStringLiteral("ledgerine.ini"))};
    std::function<bool(QDialog&)> script;
    // With no script set, a dialog is left untouched and the runner's callback returns false.
    ScriptedModalRunner modal{[this](QDialog& d) { return script ? script(d) : false; }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    ListGridLook look = ListGridLook::fromSettings(settings);

    // A due window over the file's due rows, made by a scan on 10 June from
    // three items of different amounts.
    std::unique_ptr<TfrmDue> dueWindow() {
        // The tests address the rows by their place in date order: row 0 is 1 June, Check, 30.00;
        // row 1 is 2 June, Debit Card, 10.00; row 2 is 3 June, Check, 20.00, cleared.
        addItem(
            {.next = june(1), .payType = QStringLiteral("Check"), .amount = Money::fromUnits(30)});
        addItem({.next = june(2),
                 .payType = QStringLiteral("Debit Card"),
                 .amount = Money::fromUnits(10)});
        addItem({.next = june(3),
                 .payType = QStringLiteral("Check"),
                 .amount = Money::fromUnits(20),
                 .cleared = true});
        // Scanning as of 3 June takes in all three dates, and as the items are monthly each of
        // them gives one row.
        DueScan(db()).run(userId, fileId, june(3));
        auto w = std::make_unique<TfrmDue>(ui, db(), userId, fileId, look);
        // Deliberately later than the scan date, so that a date taken from the window's clock can
        // be told from a due date.
        w->setClock([] { return june(12); });
        w->openQuery();
        return w;
    }
    // Adds to the selection without clearing it, one row at a time, so the order of the list is
    // the order of selecting.
    static void select(QTableView* grid, std::initializer_list<int> rows) {
        for (int r : rows)
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Gives the texts of one column in the order the model holds the rows, that is, after any
    // sorting.
    QStringList amounts(const RecurringGridModel& model, int column) const {
        QStringList a;
        for (const auto& row : model.rows())
            a << row.texts.value(column);
        return a;
    }
};

TEST_F(RecurringWindowsTest, DueWindowCloseMarksReviewedAndPostsTheSelectionInOrder) {
    auto w = dueWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Due Transactions"));
    ASSERT_EQ(w->model()->rowCount(), 3);
    QString lastPosted;
    w->setAfterPost([&](const QString& id) { lastPosted = id; });
    // Row 2 is selected before row 0, so the item of 3 June has to be posted before that of 1
    // June.
    select(w->gridDue, {2, 0});
    w->btnClose->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);

    Statement s = db().prepare(QStringLiteral(
        "SELECT RegisterID, TransDate, CheckNo, ClearDate, Tag FROM register ORDER BY RegisterID"));
    QList<QDate> dates;
    QList<std::optional<qint64>> checks;
    QString last;
    while (s.step()) {
        dates << s.date(1);
        checks << s.optInteger(2);
        EXPECT_TRUE(s.boolean(4));
        // This item was stored as cleared, so its clear date is the day of posting by the window's
        // clock, not the due date.
        if (s.date(1) == june(3)) {
            EXPECT_EQ(s.date(3), june(12));
        }
        last = s.text(0);
    }
    EXPECT_EQ(dates, (QList<QDate>{june(3), june(1)}));
    // Both items are paid by check and get their numbers in posting order: 1 for 3 June, 2 for 1
    // June.
    EXPECT_EQ(checks, (QList<std::optional<qint64>>{1, 2}));
    EXPECT_EQ(lastPosted, last);
    DueList list(db(), userId, fileId);
    // Closing marks all three rows as reviewed, including row 1, which was not selected.
    EXPECT_TRUE(list.load(false).empty());
    EXPECT_EQ(list.load(true).size(), 3u);
}

TEST_F(RecurringWindowsTest, DueWindowClosedWithoutSelectionPostsNothing) {
    auto w = dueWindow();
    bool posted = false;
    w->setAfterPost([&](const QString&) { posted = true; });
    w->reject();
    EXPECT_FALSE(posted);
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    // After the close, a tick for the same day has nothing to report.
    EXPECT_FALSE(DueScan(db()).tick(userId, fileId, june(3)));
    // The settings file keeps the window's layout and fonts.
    EXPECT_TRUE(settings.valueExists(QStringLiteral("Due Grid"), QStringLiteral("Column1")));
    EXPECT_TRUE(settings.valueExists(QStringLiteral("Due Grid Font"), QStringLiteral("Name")));
    EXPECT_TRUE(settings.valueExists(QStringLiteral("Due"), QStringLiteral("Left")));

    // Reviewed rows show under "Reviewed" and can be posted again.
    TfrmDue again(ui, db(), userId, fileId, look);
    again.openQuery();
    EXPECT_EQ(again.model()->rowCount(), 0);
    // Checking the button reloads the grid by itself; openQuery() is not called again.
    again.rbReviewed->setChecked(true);
    ASSERT_EQ(again.model()->rowCount(), 3);
    select(again.gridDue, {1});
    again.accept();
    EXPECT_EQ(t.count(QStringLiteral("register")), 1);
}

TEST_F(RecurringWindowsTest, DueWindowStaysOpenWhenPostingFails) {
    auto w = dueWindow();
    // Amounts are stored as whole numbers, with 10.00 as 100000, so the trigger stops only the
    // item of 10.00 and lets 30.00 through.
    db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON register "
                             "WHEN NEW.Amount = 100000 "
                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // The signal shows whether the window really closed.
    bool finished = false;
    QObject::connect(w.get(), &QDialog::finished, w.get(), [&] { finished = true; });
    select(w->gridDue, {0, 1}); // 30.00 is posted, 10.00 fails
    w->accept();
    EXPECT_FALSE(finished);
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("disk trouble")});
    // What was posted before the failure stays in the register.
    EXPECT_EQ(t.count(QStringLiteral("register")), 1);
    // The row posted is no longer selected: closing again does not post it twice.
    db().exec(QStringLiteral("DROP TRIGGER fail"));
    // Only the 10.00 row is still selected, so the register ends with two rows and not three.
    w->accept();
    EXPECT_TRUE(finished);
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);
}

// Here the posting succeeds and the callback after it fails. The row is already in the register,
// so the error is shown and the window closes all the same, with its layout saved.
TEST_F(RecurringWindowsTest, DueWindowReportsARefreshErrorAndStillCloses) {
    auto w = dueWindow();
    w->setAfterPost(
        [](const QString&) { throw EngineError(QStringLiteral("database is locked")); });
    select(w->gridDue, {0});
    EXPECT_NO_THROW(w->accept());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("database is locked")});
    EXPECT_EQ(t.count(QStringLiteral("register")), 1);
    EXPECT_TRUE(settings.valueExists(QStringLiteral("Due"), QStringLiteral("Left")));
}

TEST_F(RecurringWindowsTest, DueWindowSortsByTitleAndDeletesTheSelection) {
    auto w = dueWindow();
    QHeaderView* header = w->gridDue->horizontalHeader();
    // -1 means that no column is marked as sorted; the rows are still in date order.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    const auto amountTexts = [&] { return amounts(*w->model(), 4); };
    const QStringList byDate = amountTexts();
    w->gridDueTitleButtonClick(4);
    EXPECT_EQ(header->sortIndicatorSection(), 4);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // In date order the amounts are 30, 10, 20. Ascending is therefore rows 1, 2, 0 of that list,
    // and descending, below, is 0, 2, 1.
    EXPECT_EQ(amountTexts(), (QStringList{byDate[1], byDate[2], byDate[0]}));
    w->gridDueTitleButtonClick(4);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(amountTexts(), (QStringList{byDate[0], byDate[2], byDate[1]}));

    w->Delete2Click(); // nothing selected: nothing asked
    EXPECT_TRUE(prompts.shown.isEmpty());
    select(w->gridDue, {0});
    prompts.answers = {Button::Yes};
    w->Delete2Click();
    EXPECT_EQ(prompts.shown, QStringList{DueList::DeleteQuestion});
    EXPECT_EQ(w->model()->rowCount(), 2);
    // The row is gone from the table, not just from the grid.
    EXPECT_EQ(t.count(QStringLiteral("due")), 2);
}

TEST_F(RecurringWindowsTest, ReoccurWindowAddsEditsAndDeletes) {
    TfrmReoccur w(ui, db(), userId, look);
    w.openQuery();
    EXPECT_EQ(w.model()->rowCount(), 0);
    w.btnEditClick(); // nothing to edit
    w.btnDeleteClick();

    QStringList captions;
    // Plays the user: it fills in the open dialog and presses OK.
    script = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TfrmReoccurDlg&>(d);
        captions << dlg.windowTitle();
        // This dialog goes by the real date, so the day entered is counted from today to stay
        // clear of the check for past dates.
        dlg.edtNextDate->setDate(QDate::currentDate().addDays(3));
        dlg.cboRepeat->setCurrentText(QStringLiteral("Quarterly"));
        // findText gives -1 for a name that is not in the list, which would leave the dialog
        // without a file.
        dlg.cboFile->setCurrentIndex(dlg.cboFile->findText(QStringLiteral("Savings")));
        dlg.cboPayee->setEditText(QStringLiteral("Landlord"));
        dlg.edtAmount->setText(QStringLiteral("950.00"));
        dlg.btnOk->click();
        return false;
    };
    w.btnAdd->trigger();
    ASSERT_EQ(w.model()->rowCount(), 1);
    // A reference into the model's rows, so it is used before the edit below changes them.
    const auto& added = w.model()->rows()[0];
    EXPECT_EQ(added.texts.value(1), QStringLiteral("Quarterly"));
    EXPECT_EQ(added.texts.value(3), QStringLiteral("Savings"));
    EXPECT_EQ(added.texts.value(5), QStringLiteral("Landlord"));
    // The new item becomes the current row, which is what btnEditClick() then opens.
    EXPECT_EQ(w.currentId(), added.id);

    script = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TfrmReoccurDlg&>(d);
        captions << dlg.windowTitle();
        EXPECT_EQ(dlg.cboRepeat->currentText(), QStringLiteral("Quarterly"));
        // The pay type box must follow at once, before OK is pressed.
        dlg.rbIncome->setChecked(true);
        EXPECT_FALSE(dlg.cboPayType->isEnabled());
        dlg.cboPayee->setEditText(QStringLiteral("Employer"));
        dlg.btnOk->click();
        return false;
    };
    w.btnEditClick();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Add Reoccurring Transaction"),
                                     QStringLiteral("Edit Reoccurring Transaction")}));
    // "Employer" was new: the dialog asked before adding it (the answer Yes).
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("Employer: Is not in your Payee List,\n"
                                                        "Click Yes if you want to use it.")});
    EXPECT_EQ(w.model()->rows()[0].texts.value(4), QString()); // no pay type for an income
    EXPECT_FALSE(w.model()->rows()[0].expense);

    prompts.answers = {Button::Yes};
    w.btnDelete->trigger();
    // last(), because the question about Employer is still in the list.
    EXPECT_EQ(prompts.shown.last(), ReoccurList::DeleteQuestion);
    EXPECT_EQ(w.model()->rowCount(), 0);
}

TEST_F(RecurringWindowsTest, ReoccurDialogKeepsItsValuesOnARefusal) {
    ReoccurEditor editor(db(), prompts, userId);
    editor.startAdd();
    TfrmReoccurDlg dlg(ui, db(), editor, look);
    // No clock is set on this editor, so yesterday is counted from the real date.
    dlg.edtNextDate->setDate(QDate::currentDate().addDays(-1));
    dlg.cboPayee->setEditText(QStringLiteral("Landlord"));
    dlg.btnOkClick();
    EXPECT_EQ(prompts.shown, QStringList{ReoccurEditor::PastDate});
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.cboPayee->currentText(), QStringLiteral("Landlord"));

    // With the date put right, the payee passes and the check for the file is the next to refuse.
    dlg.edtNextDate->setDate(QDate::currentDate());
    dlg.btnOkClick();
    EXPECT_EQ(prompts.shown.last(), ReoccurEditor::FileRequired);
    // The prompts setting is written back when the dialog closes.
    dlg.btnCancel->click();
    // The default passed is false, so a true can only come from the settings file.
    EXPECT_TRUE(settings.readBool(QStringLiteral("General"), QStringLiteral("New Payee"), false));
}

TEST_F(RecurringWindowsTest, LeavingAFieldForAnotherWindowAsksNothing) {
    ReoccurEditor editor(db(), prompts, userId);
    editor.startAdd();
    TfrmReoccurDlg dlg(ui, db(), editor, look); // asks before adding a payee
    // The answer waits in the queue: it must not be used up while the focus is merely in another
    // window.
    prompts.answers = {Button::No};
    // A widget gets real focus only in an active window, so the test cannot go on without it.
    ASSERT_TRUE(activateWindow(dlg));
    dlg.cboPayee->setFocus(Qt::TabFocusReason);
    dlg.cboPayee->setEditText(QStringLiteral("Stranger"));
    QWidget other; // a message box or a list window
    // The payee box loses the focus here too, but the user has not moved on to another field, so
    // the unknown name must not raise a question yet.
    ASSERT_TRUE(activateWindow(other));
    EXPECT_TRUE(prompts.shown.isEmpty());
    ASSERT_TRUE(activateWindow(dlg));
    // Now the focus moves within the dialog, which counts as leaving the payee, and the question
    // comes exactly once.
    dlg.edtAmount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("Stranger: Is not in your Payee List,\n"
                                                        "Click Yes if you want to use it.")});
    dlg.btnCancel->click();
}

} // namespace
