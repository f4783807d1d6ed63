/*
 * Drives the real main window through its actions, menus and header, and checks the register, the
 * settings and the messages that result. Triggering an action that opens a dialog hands that
 * dialog to the current script, which fills in its widgets and clicks its buttons in place of a
 * user, while message boxes are answered and recorded by the scripted prompts. Menu captions and
 * enabled states are brought up to date when a menu is about to show, so tests emit that signal
 * before they read them. Several tests end by checking that the window's timer is active once a
 * command is over.
 */
#include "app/SortSetting.h"
#include "app/ui/RegisterCommandsUi.h"
#include "app/ui/RegisterModel.h"
#include "app/ui/SortHeaderView.h"
#include "app/ui/TfrmFilter.h"
#include "app/ui/TfrmFind.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmSort.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "platform/IniFile.h"
#include "platform/ui/UiContext.h"

#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The main window over a file with three transactions, Grocer, Bakery and
// Grove, entered in that order and dated in the opposite order.
class RegisterWindowsTest : public ::testing::Test {
protected:
    // The members build on one another in this order: the settings path needs the directory, and
    // the context refers to the prompts, runner and settings. The window comes after all of these,
    // so it is destroyed before anything it uses.
    QTemporaryDir programDir;
    TestDatabase data;
    IniFile settings{programDir.filePath(u"ledgerine.ini"_s)};
    ScriptedPrompts prompts;
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    // The runner looks up script at the moment a dialog opens, so a test can assign a new script
    // before each trigger. The default script returns false without touching the dialog.
    ScriptedModalRunner modal{[this](QDialog& d) { return script(d); }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;
    QStringList entered;

    void SetUp() override {
        // The password and all rows are in place before the window is created and started, because
        // startUp() has to find them.
        settings.writeString(u"General"_s, u"TablePassword"_s,
                             QString::fromLatin1(TestDatabase::Password));
        const QString user = data.addUser(u"Alice"_s);
        const QString file = data.addFile(user, u"Checking"_s, Money::fromUnits(100));
        // The days count down from 3, so Grocer is 3 January, Bakery the 2nd and Grove the 1st.
        // Date order is therefore Grove, Bakery, Grocer, the exact reverse of entry order, and a
        // test can tell the two apart.
        int day = 3;
        for (const QString& payee : {u"Grocer"_s, u"Bakery"_s, u"Grove"_s}) {
            TestDatabase::Row r;
            r.date = QDate(2024, 1, day--);
            r.payType = u"Check"_s;
            r.payee = payee;
            r.amount = Money::fromUnits(10);
            // Keeps the ids in entry order, for checks on which row holds which id.
            entered << data.addRow(file, r);
        }
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), data.dir());
        ASSERT_TRUE(window->startUp({}));
    }

    RegisterCommandsUi* commands() const {
        return window->findChild<RegisterCommandsUi*>(u"RegisterCommands"_s);
    }
    SortHeaderView* header() const {
        return qobject_cast<SortHeaderView*>(window->gridRegister()->horizontalHeader());
    }
    QStringList payees() const {
        QStringList out;
        for (const RegisterRow& r : window->registerView().rows())
            out << r.payee;
        return out;
    }
    // Goes from the selected id to its index in the view, so it gives an empty string when the
    // selected row is not among the rows shown.
    QString selectedPayee() const {
        const int i = window->registerView().indexOf(window->selectedRegisterId());
        return i < 0 ? QString() : window->registerView().rows()[static_cast<size_t>(i)].payee;
    }
    // The payee must be shown in the view, since the index is used unchecked; with duplicates the
    // first one is taken. A failed assertion here ends only this helper, not the test that called
    // it.
    void select(const QString& payee) {
        const int i = static_cast<int>(payees().indexOf(payee));
        ASSERT_TRUE(window->selectRegisterRow(
            window->registerView().rows()[static_cast<size_t>(i)].registerId));
    }
    bool enabled(const char* action) const {
        return window->action(QString::fromLatin1(action))->isEnabled();
    }
    QString caption(const char* action) const {
        return window->action(QString::fromLatin1(action))->text();
    }
    // Emits the signal without showing the menu, which runs the handlers that update its items and
    // needs no event loop.
    void openGridMenu() { emit window->gridMenu()->aboutToShow(); }
    void openToolsMenu() { emit window->toolsMenu()->aboutToShow(); }

    // A missing widget is reported by name but does not stop the test, and the null pointer is
    // returned to the caller.
    template <typename T> static T* child(QDialog& d, const char* name) {
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(RegisterWindowsTest, TitleClicksSortAndDrawTheirIndicators) {
    ASSERT_NE(commands(), nullptr);
    ASSERT_NE(header(), nullptr);
    EXPECT_TRUE(header()->sectionsMovable());
    // Picture 14 stands for a title that can sort but has no direction now, and -1 for no picture.
    // Balance is the one column here that starts with -1.
    for (int c = 0; c < RegisterModel::ColumnCount; ++c)
        EXPECT_EQ(header()->indicatorOf(c), c == RegisterModel::ColBalance ? -1 : 14);

    select(u"Bakery"_s);
    // The first click on a column sorts ascending, and a second click on the same one turns the
    // order round. The selection stays on Bakery although its row moves from first to last.
    emit header()->sectionClicked(RegisterModel::ColPayee);
    EXPECT_EQ(payees(), (QStringList{u"Bakery"_s, u"Grocer"_s, u"Grove"_s}));
    EXPECT_EQ(window->mainSettings().sort, u"\"Payee.Payee= ASC\""_s);
    // Picture 0 is the first level ascending and 1 the first level descending. With a single level
    // the other titles keep 14.
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColPayee), 0);
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColDate), 14);
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);

    emit header()->sectionClicked(RegisterModel::ColPayee);
    EXPECT_EQ(payees(), (QStringList{u"Grove"_s, u"Grocer"_s, u"Bakery"_s}));
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColPayee), 1);
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);
    // The balance title does not sort.
    emit header()->sectionClicked(RegisterModel::ColBalance);
    EXPECT_EQ(window->mainSettings().sort, u"\"Payee.Payee= DESC\""_s);
    // Titles never cut: every picture is drawn.
    for (int i = 0; i < SortSetting::PictureCount; ++i)
        EXPECT_FALSE(SortHeaderView::picture(i).isNull()) << i;
}

TEST_F(RegisterWindowsTest, SortDialogWithAnEmptyListStoresEntryOrderAndEnablesMoving) {
    // Moving rows makes sense only in entry order, where a row's place comes from its id. The
    // items stay disabled here even after the menu opens, because the register starts in another
    // order.
    EXPECT_FALSE(enabled("gmMoveUp")); // disabled until the menu first opens
    openGridMenu();
    EXPECT_FALSE(enabled("gmMoveUp"));
    EXPECT_FALSE(enabled("gmMoveDown"));

    // Only the setting is changed, not the view: the dialog has to take its levels from the
    // setting.
    window->mainSettings().sort = u"\"Register.TransDate= ASC\";\"Payee.Payee= DESC\""_s;
    select(u"Bakery"_s);
    QStringList shownLevels;
    script = [&](QDialog& d) {
        auto* levels = child<QListWidget>(d, "lstSortOrder");
        for (int i = 0; i < levels->count(); ++i)
            shownLevels << levels->item(i)->text();
        // Remove both levels, then OK.
        while (levels->count() > 0) {
            // Removing the first level each time empties the list whatever its length.
            levels->setCurrentRow(0);
            child<QToolButton>(d, "BackBtn")->click();
        }
        // Both removed labels are back among the seven that can be chosen.
        EXPECT_EQ(child<QListWidget>(d, "lstAvailable")->count(), 7);
        child<QPushButton>(d, "btnOk")->click();
        return true;
    };
    window->action(u"btnSort"_s)->trigger();
    EXPECT_EQ(shownLevels, (QStringList{u"Date= Ascending"_s, u"Payee= Descending"_s}));
    // An empty level list is stored as ascending RegisterID, without the quotes that ordinary
    // levels carry. It reaches the window's settings, the settings file and the query alike.
    EXPECT_EQ(window->mainSettings().sort, u"Register.RegisterID= ASC"_s);
    EXPECT_EQ(settings.readString(u"General"_s, u"Sort"_s, {}), u"Register.RegisterID= ASC"_s);
    EXPECT_EQ(window->registerView().query().orderByLine(), u"ORDER BY Register.RegisterID ASC"_s);
    EXPECT_EQ(payees(), (QStringList{u"Grocer"_s, u"Bakery"_s, u"Grove"_s}));
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);
    EXPECT_TRUE(window->timer().isActive());
    // The items are updated only when the menu opens, so it is opened again after the order has
    // changed.
    openGridMenu();
    EXPECT_TRUE(enabled("gmMoveUp"));
    EXPECT_TRUE(enabled("gmMoveDown"));

    // Opened in entry order and cancelled: nothing changes.
    script = [&](QDialog& d) {
        // Entry order is not itself a level, so the dialog shows an empty list for it.
        EXPECT_EQ(child<QListWidget>(d, "lstSortOrder")->count(), 0);
        child<QPushButton>(d, "btnCancel")->click();
        return false;
    };
    window->action(u"miSort"_s)->trigger();
    EXPECT_EQ(window->mainSettings().sort, u"Register.RegisterID= ASC"_s);
    openGridMenu();
    EXPECT_TRUE(enabled("gmMoveUp"));

    // Moving the second row up makes it the first and keeps it selected.
    window->action(u"gmMoveUp"_s)->trigger();
    EXPECT_EQ(payees(), (QStringList{u"Bakery"_s, u"Grocer"_s, u"Grove"_s}));
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);
    // The first place still holds the lowest id, the one Grocer was entered with. The move changed
    // which transaction carries which id, not the sort, and the selection followed Bakery to its
    // new id.
    EXPECT_EQ(window->registerView().rows()[0].registerId, entered[0]);

    // A title click leaves entry order: the items go off when the menu opens again.
    emit header()->sectionClicked(RegisterModel::ColDate);
    EXPECT_TRUE(enabled("gmMoveUp"));
    // Until this point the item still shows its old state; opening the menu is what turns it off.
    openGridMenu();
    EXPECT_FALSE(enabled("gmMoveUp"));
}

// Builds Payee descending, then Amount ascending, and moves Amount up so that it becomes the first
// level.
TEST_F(RegisterWindowsTest, SortDialogAddsLevelsWithTheChosenDirection) {
    script = [&](QDialog& d) {
        auto* available = child<QListWidget>(d, "lstAvailable");
        auto* add = child<QToolButton>(d, "ForwardBtn");
        add->click(); // nothing selected: nothing happens
        EXPECT_EQ(child<QListWidget>(d, "lstSortOrder")->count(), 0);
        // The label is looked up by its text, so its position in the list does not matter.
        available->setCurrentItem(available->findItems(u"Payee"_s, Qt::MatchExactly).value(0));
        child<QRadioButton>(d, "rbDescending")->setChecked(true);
        add->click();
        // The available labels are in alphabetical order, so Amount is the first.
        available->setCurrentRow(0); // Amount
        child<QRadioButton>(d, "rbAscending")->setChecked(true);
        add->click();
        auto* levels = child<QListWidget>(d, "lstSortOrder");
        // Row 1 is Amount, the level added last. After the move the current row follows it to 0.
        levels->setCurrentRow(1);
        child<QToolButton>(d, "UpBtn")->click();
        EXPECT_EQ(levels->currentRow(), 0);
        EXPECT_EQ(levels->item(0)->text(), u"Amount= Ascending"_s);
        child<QPushButton>(d, "btnOk")->click();
        return true;
    };
    window->action(u"btnSort"_s)->trigger();
    const QString setting = u"\"Register.Amount= ASC\";\"Payee.Payee= DESC\""_s;
    EXPECT_EQ(window->mainSettings().sort, setting);
    EXPECT_EQ(window->registerView().query().orderByLine(),
              u"ORDER BY Register.Amount ASC, Payee.Payee DESC"_s);
    // All three amounts are 10, so the first level ties everywhere and the second, Payee
    // descending, decides the order.
    EXPECT_EQ(payees(), (QStringList{u"Grove"_s, u"Grocer"_s, u"Bakery"_s}));
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColAmount), 0);
    // Each level has two pictures, ascending then descending: the second level descending is 2 * 1
    // + 1 = 3. With more than one level, titles outside the sort get -1 instead of 14.
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColPayee), 3);
    EXPECT_EQ(header()->indicatorOf(RegisterModel::ColDate), -1);
}

TEST_F(RegisterWindowsTest, FilterDialogSetsTheIndicatorAndKeepsItsEntries) {
    script = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Filter Register"_s);
        // Lower-case "gro" has to find both Grocer and Grove, so the match ignores case and
        // accepts part of a name.
        child<QLineEdit>(d, "edtPayee")->setText(u"gro"_s);
        child<QPushButton>(d, "btnOk")->click();
        return true;
    };
    // Taken before filtering, to show that hiding Bakery does not change this footer text.
    const QString actual = window->registerView().footerText(1);
    window->action(u"btnFilter"_s)->trigger();
    EXPECT_EQ(payees(), (QStringList{u"Grove"_s, u"Grocer"_s}));
    EXPECT_EQ(window->statusPanel(2)->toolTip(), u"Filter is ON"_s);
    EXPECT_EQ(window->registerView().footerText(1), actual);
    EXPECT_TRUE(window->timer().isActive());

    // An unreadable value keeps the dialog open with a message; Cancel keeps the filter.
    script = [&](QDialog& d) {
        // The dialog opens with the entries of the filter in force, not blank.
        EXPECT_EQ(child<QLineEdit>(d, "edtPayee")->text(), u"gro"_s);
        child<QLineEdit>(d, "edtAmount")->setText(u"lots"_s);
        child<QPushButton>(d, "btnOk")->click();
        // The result is read before Cancel is clicked, to show that OK did not accept the dialog
        // with the bad amount in it.
        EXPECT_NE(d.result(), QDialog::Accepted);
        child<QPushButton>(d, "btnCancel")->click();
        return false;
    };
    window->action(u"btnFilter"_s)->trigger();
    EXPECT_EQ(prompts.shown.last(), u"Amount: \"lots\" is not a valid amount."_s);
    EXPECT_EQ(window->statusPanel(2)->toolTip(), u"Filter is ON"_s);
    EXPECT_EQ(payees().size(), 2);

    script = [&](QDialog& d) {
        // Clearing only empties the fields; the filter goes off when OK applies the empty entries.
        child<QPushButton>(d, "btnClearAll")->click();
        EXPECT_TRUE(child<QLineEdit>(d, "edtPayee")->text().isEmpty());
        child<QPushButton>(d, "btnOk")->click();
        return true;
    };
    window->action(u"btnFilter"_s)->trigger();
    EXPECT_EQ(payees().size(), 3);
    EXPECT_EQ(window->statusPanel(2)->toolTip(), u"Filter is OFF"_s);
}

TEST_F(RegisterWindowsTest, RowCommandsKeepTheSelectionAndSetTheCaptions) {
    select(u"Bakery"_s);
    // Captions depend on the state of the selected row and are set when a menu opens, so each
    // check after a change opens the menu first.
    openToolsMenu();
    EXPECT_EQ(caption("miCleared"), u"Set Transaction Cleared"_s);
    EXPECT_EQ(caption("miTag"), u"Tag Transaction"_s);

    // Both commands act on the selected row, so the second reaches Bakery only if the first kept
    // the selection.
    window->action(u"miTag"_s)->trigger();
    window->action(u"miCleared"_s)->trigger();
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);
    openToolsMenu();
    EXPECT_EQ(caption("miCleared"), u"Set Transaction Uncleared"_s);
    EXPECT_EQ(caption("miTag"), u"Untag Transaction"_s);
    openGridMenu();
    EXPECT_EQ(caption("gmClear"), u"Set Transaction Uncleared"_s);
    EXPECT_EQ(caption("gmTag"), u"Untag Transaction"_s);
    // The beginning balance of 100 less the one cleared transaction of 10; the two uncleared ones
    // are not counted.
    EXPECT_EQ(window->registerView().bankTotal(), Money::fromUnits(90));

    // Copy selects the copy.
    window->action(u"btnCopy"_s)->trigger();
    // The copy is a fourth row. It is dated today, not 2 January as the row it came from, and that
    // date shows that the copy is now the selected one.
    EXPECT_EQ(payees().size(), 4);
    EXPECT_EQ(window->registerView()
                  .rows()[static_cast<size_t>(
                      window->registerView().indexOf(window->selectedRegisterId()))]
                  .transDate,
              QDate::currentDate());

    // Delete asks first.
    prompts.answers = {Prompts::Button::No};
    // Deleting is reached through two actions, one tried with the answer No and the other with
    // Yes. No has to leave all four rows in place.
    window->action(u"btnDelete"_s)->trigger();
    EXPECT_EQ(payees().size(), 4);
    EXPECT_EQ(prompts.shown.last(), u"Are you sure you want to delete selected transaction?"_s);
    prompts.answers = {Prompts::Button::Yes};
    window->action(u"miDelete"_s)->trigger();
    EXPECT_EQ(payees().size(), 3);
    EXPECT_TRUE(window->timer().isActive());
}

// Makes the database refuse the writes of a move and checks that the message is shown and that
// nothing in the register has changed.
TEST_F(RegisterWindowsTest, AnEngineErrorIsShownAndTheTimerRunsAgain) {
    window->mainSettings().sort = SortSetting::entryOrder();
    window->registerView().ApplySortOrder(window->mainSettings().sort);
    // gmMoveUp is disabled until the menu opens in entry order, so this has to come before the
    // trigger.
    openGridMenu();
    select(u"Bakery"_s);
    // Any update of a register row now aborts with this text, which is what the user should see.
    window->database().exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON register "
                            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    window->action(u"gmMoveUp"_s)->trigger();
    EXPECT_EQ(prompts.shown.last(), u"the disk is full"_s);
    // The order and the selection are as before, so the failed move leaves no half-done exchange
    // behind.
    EXPECT_EQ(payees(), (QStringList{u"Grocer"_s, u"Bakery"_s, u"Grove"_s}));
    EXPECT_EQ(selectedPayee(), u"Bakery"_s);
    EXPECT_TRUE(window->timer().isActive());
}

TEST_F(RegisterWindowsTest, FindSelectsTheNextMatchAndSaysWhenThereIsNone) {
    // The search starts after the selected row. In date order Bakery follows Grove and does not
    // match, so the first hit is Grocer.
    select(u"Grove"_s); // first in date order
    script = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Find Transaction"_s);
        child<QComboBox>(d, "cboColumn")->setCurrentText(u"Payee"_s);
        child<QLineEdit>(d, "edtValue")->setText(u"GR"_s);
        auto* next = child<QPushButton>(d, "btnFindNext");
        next->click();
        EXPECT_EQ(selectedPayee(), u"Grocer"_s);
        EXPECT_TRUE(prompts.shown.isEmpty());
        // Grocer is the last row. The search does not start again from the top, where Grove would
        // match, but reports the end and leaves the selection alone.
        next->click();
        EXPECT_EQ(prompts.shown.value(0), u"No further transaction matches."_s);
        EXPECT_EQ(selectedPayee(), u"Grocer"_s);
        return true;
    };
    window->action(u"btnFind"_s)->trigger();
    EXPECT_TRUE(window->timer().isActive());
}
