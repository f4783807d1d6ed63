// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// the inlining of a test file reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "ImportTestSupport.h"
#include "TestDatabase.h"

#include "app/ui/TfrmMain.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "engine/Database.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "transfer/DuplicateFinder.h"
#include "transfer/ui/StagingTableModel.h"
#include "transfer/ui/TfrmImport.h"

#include <QAction>
#include <QBrush>
#include <QFile>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Each test gets its own database with one file, a fresh settings folder and a wizard whose
// questions and file choices are scripted. Members are initialised in the order they are declared,
// and that order has to stay: the file is added through t, the settings path comes from
// programDir, ui is built from prompts, modal and settings, and the wizard from ui.
class ImportWizardTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    ScriptedModalRunner modal{[](QDialog&) { return false; }};
    UiContext ui{prompts, modal, settings, regional("mm/dd/yyyy")};
    TfrmImport wizard{ui, t.db(), fileId, programDir.path(), QColor(Qt::yellow)};

    // Goes through the model in its present row order, so a sort shows up as a changed list.
    QStringList payees() const {
        QStringList out;
        for (int r = 0; r < wizard.model()->rowCount(); ++r)
            out << wizard.model()->table().cell(r, StagingTable::PostPayee);
        return out;
    }
    // Looks the selected row numbers up in the table as it stands now. Names can be compared
    // before and after a sort, while the row numbers alone cannot.
    QStringList selectedPayees() const {
        QStringList out;
        for (int r : wizard.selectedRows())
            out << wizard.model()->table().cell(r, StagingTable::PostPayee);
        return out;
    }
    // The file is queued before the click because click() runs the Browse handler before it
    // returns, and the handler takes its answer from the prompts.
    void browseTo(const char* fixtureName) {
        prompts.files.push_back(fixture(fixtureName));
        wizard.btnBrowse->click();
    }
};

} // namespace

TEST_F(ImportWizardTest, NextReadsSortsAndSelectsEveryRowThenFinishPostsThem) {
    EXPECT_EQ(wizard.path(), QString());
    // Next without a chosen file has to leave the wizard on its first page.
    wizard.btnNext->click();
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);

    browseTo("ofx-line-form-several-statements.ofx");
    EXPECT_EQ(wizard.lblPath->toolTip(), fixture("ofx-line-form-several-statements.ofx"));
    wizard.btnNext->click();
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    EXPECT_TRUE(wizard.btnFinish->isVisibleTo(&wizard));
    EXPECT_FALSE(wizard.btnNext->isVisibleTo(&wizard));
    // The rows stand in date order: 01/15, 01/20, 01/21 and 01/31.
    EXPECT_EQ(payees(), (QStringList{QStringLiteral("Employer Inc"), QStringLiteral("Landlord"),
                                     QStringLiteral("Number before amount"),
                                     QStringLiteral("Corner Store")}));
    // The register is still empty, so no row counts as a duplicate and the reading selects all
    // four.
    EXPECT_EQ(wizard.selectedRows(), (QList<int>{0, 1, 2, 3}));

    const StagingTableModel& m = *wizard.model();
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Pay Type"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    // Tested with a mask rather than for equality, since an alignment value may hold a vertical
    // flag beside the horizontal one.
    EXPECT_TRUE(m.index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_EQ(wizard.gridImport->palette().color(QPalette::AlternateBase), QColor(Qt::yellow));

    wizard.btnFinish->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.postedIds().size(), 4);
    EXPECT_EQ(t.count(QStringLiteral("register")), 4);
    // A silent run is part of the expected result; if a message did appear, its text is printed
    // with the failure.
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

// No path of another system before a file is chosen; Browse offers every
// readable type at once first and opens where the last file was chosen.
TEST_F(ImportWizardTest, FirstPageSaysNoFileAndBrowseStartsInTheLastFolder) {
    EXPECT_EQ(wizard.lblPath->text(), QStringLiteral("No file chosen yet"));
    wizard.btnBrowse->click(); // cancelled
    EXPECT_EQ(prompts.lastDirectory, programDir.path());
    // Qt separates the entries of a file dialog's filter with two semicolons, so the parts are the
    // single file types in the order offered.
    const QStringList types = prompts.lastFilter.split(QStringLiteral(";;"));
    // Stops the test here if the list is too short, as entries 0 and 1 are indexed below.
    ASSERT_GE(types.size(), 2);
    EXPECT_TRUE(types[0].startsWith(QStringLiteral("All Importable Files ("))) << types[0].toStdString();
    // The list comes from the readers themselves, so a newly readable extension that the first
    // filter leaves out fails here.
    for (const QString& extension : readableExtensions())
        EXPECT_TRUE(types[0].contains(u'*' + extension)) << extension.toStdString();
    EXPECT_EQ(types[1], QStringLiteral("Quicken Files (*.qif)"));
    EXPECT_EQ(wizard.lblPath->text(), QStringLiteral("No file chosen yet"));

    browseTo("ofx-xml-form.ofx");
    // This second wizard shares the context, database and program folder with the first but not
    // its state, so the last folder has to be kept outside the wizard.
    TfrmImport next{ui, t.db(), fileId, programDir.path(), QColor(Qt::white)};
    next.btnBrowse->click();
    EXPECT_EQ(prompts.lastDirectory, QStringLiteral(LEDGERINE_FIXTURES));
}

TEST_F(ImportWizardTest, FailedReadingStaysOnTheFirstPageWithTheRowsReadSoFar) {
    // The date format is changed before a new wizard is built, so the test does not depend on
    // whether the fixture's own wizard would notice the change.
    ui.regional = regional("m/d/yyyy");
    TfrmImport w{ui, t.db(), fileId, programDir.path(), QColor(Qt::white)};
    prompts.files.push_back(fixture("qif-stops-at-bad-amount.qif"));
    w.btnBrowse->click();
    w.btnNext->click();
    EXPECT_EQ(w.pages->currentWidget(), w.Welcome);
    // The text that could not be converted is quoted in the one message the user gets.
    EXPECT_EQ(prompts.shown,
              QStringList{QStringLiteral("'12..5' is not a valid floating point value")});
    // The two transactions ahead of the bad amount stay in the model although the page does not
    // change.
    EXPECT_EQ(w.model()->rowCount(), 2);
}

TEST_F(ImportWizardTest, FileOfATypeWithoutAReaderIsNamedAndStaysOnTheFirstPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.xyz"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is an ordinary QIF transaction, so the test turns on the extension and not on
    // the text inside.
    f.write("!Type:Bank\nD1/2/2024\nT-1\n^\n");
    // Closed before the wizard opens the path, so that no bytes are left in the buffer of this
    // QFile.
    f.close();
    prompts.files.push_back(path);
    wizard.btnBrowse->click();
    wizard.btnNext->click();
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
    EXPECT_EQ(prompts.shown, QStringList{unreadableTypeMessage(path)});
}

TEST_F(ImportWizardTest, SelectionFollowsSortingAndOnlySelectedRowsPost) {
    browseTo("ofx-line-form-several-statements.ofx");
    wizard.btnNext->click();
    // A reading selects every row, so the selection has to be emptied before two rows are picked
    // by hand.
    wizard.miUnselectAll->trigger();
    EXPECT_TRUE(wizard.selectedRows().isEmpty());
    auto* sel = wizard.gridImport->selectionModel();
    // Select without a clearing flag adds to the selection, so row 1 survives the choice of row 3.
    // Rows widens the single index to its whole row.
    for (int r : {1, 3})
        sel->select(wizard.model()->index(r, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(selectedPayees(),
              (QStringList{QStringLiteral("Landlord"), QStringLiteral("Corner Store")}));

    // The first click on a title sorts upwards. Landlord moves from row 1 to row 2 and Corner
    // Store from row 3 to row 0, so the selection has to move with the rows from {1, 3} to {0, 2}.
    wizard.gridImportTitleClick(StagingTable::PostPayee);
    EXPECT_EQ(payees(),
              (QStringList{QStringLiteral("Corner Store"), QStringLiteral("Employer Inc"),
                           QStringLiteral("Landlord"), QStringLiteral("Number before amount")}));
    EXPECT_EQ(selectedPayees(),
              (QStringList{QStringLiteral("Corner Store"), QStringLiteral("Landlord")}));
    // A second click on the same title reverses the order, which puts the last payee first.
    wizard.gridImportTitleClick(StagingTable::PostPayee);
    EXPECT_EQ(payees().first(), QStringLiteral("Number before amount"));

    wizard.btnFinish->click();
    // Two of the four rows were selected, and that number must survive both sorts.
    ASSERT_EQ(wizard.postedIds().size(), 2);
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);
}

TEST_F(ImportWizardTest, BackClearsTheSelectionAndFinishWithoutRowsPostsNothing) {
    browseTo("qif-without-type-line.qif");
    wizard.btnNext->click();
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    wizard.btnBack->click();
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
    // Going back has to drop the selection, so that no choice from the earlier reading carries
    // over to the next one.
    EXPECT_TRUE(wizard.selectedRows().isEmpty());
    // A reading selects every row again.
    wizard.btnNext->click();
    EXPECT_EQ(wizard.selectedRows().size(), 2);
    wizard.miUnselectAll->trigger();
    // Finishing with nothing selected is a normal end: the dialog is accepted and the register
    // stays empty.
    wizard.btnFinish->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    // Finish leaves the rows in the model, so they can still be selected afterwards.
    wizard.miSelectAll->trigger();
    EXPECT_EQ(wizard.selectedRows().size(), 2);
}

TEST_F(ImportWizardTest, SameStatementAgainIsMarkedUnselectedAndPostsNothing) {
    browseTo("ofx-line-form-several-statements.ofx");
    wizard.btnNext->click();
    // With the duplicate check on, the mark column is there even when no row is marked; its cells
    // are then empty.
    EXPECT_EQ(wizard.model()->columnCount(), 8);
    EXPECT_EQ(wizard.model()->index(0, 7).data().toString(), QString());
    // An invalid variant leaves the text colour to the view, which is how an unmarked row keeps
    // its normal look.
    EXPECT_FALSE(wizard.model()->index(0, 2).data(Qt::ForegroundRole).isValid());
    // The deposit is the salary of 1234.50; the withdrawals are 80.00 + 5.00 + 25.00 = 110.00.
    EXPECT_EQ(wizard.lblSummary->text(),
              QStringLiteral("Selected: 4 transactions; deposits $1,234.50; withdrawals $110.00; "
                             "dates 01/15/2024 to 01/31/2024"));
    wizard.btnFinish->click();
    ASSERT_EQ(t.count(QStringLiteral("register")), 4);
    EXPECT_EQ(wizard.importedText(), QStringLiteral("Transactions imported: 4"));

    // A new wizard on the same database and file meets the four rows just posted, so each row of
    // the statement now has its counterpart in the register.
    TfrmImport again{ui, t.db(), fileId, programDir.path(), QColor(Qt::white)};
    prompts.files.push_back(fixture("ofx-line-form-several-statements.ofx"));
    again.btnBrowse->click();
    again.btnNext->click();
    const StagingTableModel& m = *again.model();
    ASSERT_EQ(m.columnCount(), 8);
    EXPECT_EQ(m.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Already in register"));
    for (int r = 0; r < m.rowCount(); ++r)
        EXPECT_EQ(m.index(r, 7).data().toString(), QStringLiteral("Yes")) << r;
    // Greyed too, as the column may be scrolled out of sight.
    EXPECT_EQ(m.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGray));
    // Payees and memos show their whole text when pointed at; the mark
    // column is as wide as its title.
    EXPECT_EQ(m.index(3, StagingTable::PostMemo).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Groceries\nAlready in register"));
    EXPECT_EQ(m.index(3, StagingTable::PostPayee).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Corner Store\nAlready in register"));
    // The title is measured in the header's own font, so the comparison holds whatever font the
    // test machine uses.
    const QHeaderView* header = again.gridImport->horizontalHeader();
    EXPECT_GE(header->sectionSize(7),
              header->fontMetrics().horizontalAdvance(StagingTableModel::DuplicateTitle));
    // Marked rows are left out of the selection that a reading otherwise makes, and here that
    // leaves nothing selected.
    EXPECT_TRUE(again.selectedRows().isEmpty());
    EXPECT_EQ(again.lblSummary->text(), QStringLiteral("Selected: no transactions"));
    // The marks follow the rows when sorted.
    again.gridImportTitleClick(StagingTable::PostPayee);
    EXPECT_EQ(m.index(0, 7).data().toString(), QStringLiteral("Yes"));
    // Finish with no selection posts nothing, so the register keeps its 4 rows, and the result
    // text counts the four marked rows as skipped.
    again.btnFinish->click();
    EXPECT_EQ(t.count(QStringLiteral("register")), 4);
    EXPECT_EQ(again.importedText(),
              QStringLiteral("Transactions imported: 0, skipped as duplicates: 4"));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

TEST_F(ImportWizardTest, WithTheCheckOffTheSameStatementPostsTwiceAsBefore) {
    // Switched off in the shared settings before either wizard is built, so both passes run
    // without the check.
    DuplicateFinder::setOn(settings, false);
    for (int pass = 1; pass <= 2; ++pass) {
        TfrmImport w{ui, t.db(), fileId, programDir.path(), QColor(Qt::white)};
        prompts.files.push_back(fixture("ofx-line-form-several-statements.ofx"));
        w.btnBrowse->click();
        w.btnNext->click();
        // Without the check the mark column is missing altogether, which leaves 7 columns instead
        // of 8.
        EXPECT_EQ(w.model()->columnCount(), 7);
        EXPECT_EQ(w.selectedRows().size(), 4);
        w.btnFinish->click();
        // The register grows to 4 rows in the first pass and to 8 in the second, since nothing
        // holds the repeated rows back.
        EXPECT_EQ(t.count(QStringLiteral("register")), 4 * pass);
    }
}

TEST_F(ImportWizardTest, DayFirstQifReadsInItsOwnOrderOnceTheUserAccepts) {
    browseTo("qif-day-first-dates.qif");
    // Only the first question gets a scripted answer. After this refusal the file is read in the
    // user's own order, where 31 in 31/01/2024 would be the month, so the reading fails.
    prompts.answers.push_back(Prompts::Button::No);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
    // The question comes first and the failed conversion second; both texts are indexed below.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0],
              QStringLiteral("The dates in \"qif-day-first-dates.qif\" do not read in your "
                             "short date format (mm/dd/yyyy), but all of them read day first "
                             "(dd/mm/yyyy).\n\nRead the dates of this file day first?"));
    EXPECT_EQ(prompts.shown[1], QStringLiteral("'31/01/2024' is not a valid date"));

    // Emptied so that the count below covers the second attempt alone, which asks the question
    // again and then reads without an error.
    prompts.shown.clear();
    wizard.btnNext->click();
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    EXPECT_EQ(prompts.shown.size(), 1);
    QStringList dates;
    for (int r = 0; r < wizard.model()->rowCount(); ++r)
        dates << wizard.model()->table().cell(r, StagingTable::PostDate);
    // The cells are written in the user's month-first format although the file is day first:
    // 31/01/2024 becomes 01/31/2024.
    EXPECT_EQ(dates, (QStringList{QStringLiteral("01/05/2024"), QStringLiteral("01/31/2024"),
                                  QStringLiteral("02/13/2024")}));
    wizard.btnFinish->click();
    // The stored dates are year-first text, so ordering by that text is also ordering by time.
    Statement posted = t.db().prepare(
        QStringLiteral("SELECT TransDate FROM register ORDER BY TransDate"));
    QStringList stored;
    while (posted.step())
        stored << posted.text(0);
    // The first date, 5 January, could be read in either order without an error. Storing it as
    // 2024-01-05 shows that the order chosen for the file held for every row, not just for those
    // that fail month first.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("2024-01-05"), QStringLiteral("2024-01-31"),
                                   QStringLiteral("2024-02-13")}));
}

namespace {

// The main window on a database with one user without a password and one file.
class ImportCommandTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    // The modal runner calls through this member each time a dialog runs, so a test can replace
    // the script after the fixture is built.
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    ScriptedModalRunner modal{[this](QDialog& d) { return script(d); }};
    UiContext ui{prompts, modal, settings, regional("m/d/yyyy")};
    // Declared last and so destroyed first, while the context, prompts, settings and database it
    // was created with still exist.
    std::unique_ptr<TfrmMain> window;

    void SetUp() override {
        // The table password has to be in the settings before the window starts up on the test
        // database below.
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), t.dir());
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // started window.
        ASSERT_TRUE(window->startUp({}));
    }
};

} // namespace

TEST_F(ImportCommandTest, WizardRunsWithTheTimerStoppedAndTheRegisterShowsTheNewRows) {
    bool timerStopped = false;
    // This runs inside trigger() below, while the locals it captures by reference are still alive.
    script = [&](QDialog& d) {
        auto* wizard = dynamic_cast<TfrmImport*>(&d);
        // ASSERT_NE cannot be used here because it returns without a value and this lambda returns
        // a bool; the check is followed by a plain return instead.
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return false;
        // Read while the dialog is open, the only moment at which the timer should stand still.
        timerStopped = !window->timer().isActive();
        // Sets the path directly, so no file choice needs to be scripted.
        wizard->setPath(fixture("qif-account-blocks-and-options.qif"));
        wizard->btnNext->click();
        wizard->btnFinish->click();
        return true;
    };
    // Without this the test could pass with a timer that had never run.
    ASSERT_TRUE(window->timer().isActive());
    QAction* command = window->action(QStringLiteral("miImportWizard"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(timerStopped);
    // The command has to start the timer again once the dialog is closed.
    EXPECT_TRUE(window->timer().isActive());
    EXPECT_EQ(window->registerView().rows().size(), 3u);
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("  Transactions imported: 3"));
    // The message panel takes the room the others leave: the longest message
    // of an import is not cut.
    window->resize(800, 600);
    // The layout gives the panel its width only once the window is shown and its events are
    // handled, so both come before the measurement.
    window->show();
    QLabel* panel = window->statusPanel(0);
    panel->setText(QStringLiteral("  Transactions imported: 1234, skipped as duplicates: 5678"));
    QCoreApplication::processEvents();
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    window->hide();

    // Cancel posts nothing and still refreshes.
    script = [](QDialog& d) {
        // The cancelled run goes through the other action, btnWizard, and the register view must
        // still hold the three rows of the first import.
        static_cast<TfrmImport&>(d).btnCancel->click();
        return false;
    };
    window->action(QStringLiteral("btnWizard"))->trigger();
    EXPECT_EQ(window->registerView().rows().size(), 3u);
}
