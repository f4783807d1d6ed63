/*
 * Runs the real main window against a temporary database and settings file, from start to exit.
 * Message prompts are recorded and modal dialogs are answered by a script, so no test waits for a
 * user. A test fills the database and settings first, then calls start, then looks at the window,
 * the database or the settings text. Since start builds a new window over the same data, closing
 * and starting again shows what one run leaves for the next.
 */
#include "app/MainSettings.h"
#include "app/StartupSequence.h"
#include "app/ui/FooterBar.h"
#include "app/ui/RegisterModel.h"
#include "app/ui/TfrmMain.h"
#include "desktop/ui/DesktopShell.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/GridLayoutStore.h"
#include "platform/IniError.h"
#include "platform/IniFile.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/UiContext.h"
#include "printing/report/ReportJob.h"
#include "printing/ui/TQRStandardPreview.h"
#include "users/FileStore.h"
#include "users/ui/TfrmFiles.h"

// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// this file's inlining reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"
#include "TextFit.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEnterEvent>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A program directory with its settings file beside a test database.
class MainWindowTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse. The settings need the
    // directory, the context needs the prompts, runner and settings, and the window comes last so
    // that it goes while all of these still exist.
    QTemporaryDir programDir;
    TestDatabase data;
    IniFile settings{programDir.filePath(u"ledgerine.ini"_s)};
    ScriptedPrompts prompts;
    // By default every dialog is cancelled; a test that needs another answer assigns its own
    // script.
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    // The runner looks up the script at each dialog, so a test can replace it between two commands
    // without building the runner again.
    ScriptedModalRunner modal{[this](QDialog& d) { return script(d); }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;

    // The password must be in the settings before start, because the window is given only the
    // settings and the directory of the test database.
    void SetUp() override {
        settings.writeString(u"General"_s, u"TablePassword"_s,
                             QString::fromLatin1(TestDatabase::Password));
    }

    // Returns false when the start ends early, as after a cancelled login, and lets exceptions
    // through to the test. Any earlier window is replaced, so a test that starts twice closes the
    // first one before it.
    bool start(const CommandLine& commandLine = {}) {
        AppPaths paths = AppPaths::forProgram(programDir.path());
        window = DesktopShell::createMainWindow(ui, paths, data.dir());
        return window->startUp(commandLine);
    }

    // Reads the file from disk rather than through the settings object, so a test sees what was
    // really written.
    QString settingsText() const {
        QFile f(settings.path());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // Asks the database directly, so it still works after the window has closed. An unknown user
    // gives an empty string.
    QString rememberedFile(const QString& userId) const {
        Statement s = data.db().prepare(u"SELECT FileID FROM user WHERE UserID = ?1"_s);
        s.bind(1, userId);
        return s.step() ? s.text(0) : QString();
    }
};

} // namespace

TEST_F(MainWindowTest, SingleUserWithoutPasswordOpensStraightToTheFile) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(100));
    // One row object serves for both entries: a cleared check for 30, then an uncleared income of
    // 50. Fields not set again keep their values, so the number and the cleared date have to be
    // reset.
    TestDatabase::Row r;
    r.payType = u"Check"_s;
    r.amount = Money::fromUnits(30);
    r.checkNo = 101;
    r.cleared = QDate(2024, 1, 5);
    data.addRow(checking, r);
    r.expense = false;
    r.checkNo.reset();
    r.payType = u"Transfer"_s;
    r.amount = Money::fromUnits(50);
    r.cleared = QDate();
    data.addRow(checking, r);

    ASSERT_TRUE(start());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(window->windowTitle(), u"Ledgerine - Checking"_s);
    EXPECT_EQ(window->currentUserId(), alice);
    EXPECT_EQ(window->currentFileId(), checking);
    EXPECT_EQ(window->registerModel()->rowCount(), 2);
    // Actual counts both rows, 100 - 30 + 50 = 120. Bank counts only what has cleared, 100 - 30 =
    // 70.
    EXPECT_EQ(window->footer()->sectionText(0), u"Beginning $100.00"_s);
    EXPECT_EQ(window->footer()->sectionText(1), u"Actual $120.00"_s);
    EXPECT_EQ(window->footer()->sectionText(2), u"Bank $70.00"_s);
    EXPECT_EQ(window->statusPanel(1)->text(), u"User: Alice"_s);
    EXPECT_EQ(window->statusPanel(1)->toolTip(), u"User: Alice"_s);
    EXPECT_EQ(window->statusPanel(2)->toolTip(), u"Filter is OFF"_s);
    EXPECT_TRUE(window->timer().isActive());

    // The grid's texts: dates and money in the regional formats, amounts as stored.
    RegisterModel* m = window->registerModel();
    EXPECT_EQ(m->headerData(RegisterModel::ColCheckNo, Qt::Horizontal, Qt::DisplayRole),
              u"Chk #"_s);
    EXPECT_EQ(m->data(m->index(0, RegisterModel::ColDate), Qt::DisplayRole), u"1/1/2024"_s);
    EXPECT_EQ(m->data(m->index(0, RegisterModel::ColAmount), Qt::DisplayRole), u"$30.00"_s);
    EXPECT_EQ(m->data(m->index(0, RegisterModel::ColBalance), Qt::DisplayRole), u"$70.00"_s);
    EXPECT_EQ(m->data(m->index(0, RegisterModel::ColCheckNo), Qt::DisplayRole), u"101"_s);
    // A row that has not cleared shows an empty cell, not a placeholder date.
    EXPECT_EQ(m->data(m->index(1, RegisterModel::ColCleared), Qt::DisplayRole), QString());
    // The last row is current after the view opened.
    EXPECT_EQ(window->gridRegister()->currentIndex().row(), 1);

    window->close();
    // The file is stored for its user when the window closes, so it is looked up only now.
    EXPECT_EQ(rememberedFile(alice), checking);
}

// The grid reads the rows it shows of a register longer than it reads at
// once: the last row is current with the Actual total as its balance, and a
// row far from it is made current by its identifier.
TEST_F(MainWindowTest, LongRegisterOpensOnItsLastRowAndSelectsAnyRowById) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(1000));
    std::vector<QString> ids;
    // Dates run one day apart, so the register's order is the order of adding and ids[i] belongs
    // to row i. Every third row is income and every tenth is a void, starting with row 0.
    for (int i = 0; i < 300; ++i) {
        TestDatabase::Row r;
        r.date = QDate(2024, 1, 1).addDays(i);
        r.payType = i % 10 == 0 ? u"Void"_s : u"Check"_s;
        r.payee = u"Payee %1"_s.arg(i);
        r.amount = Money::fromUnits(i + 1);
        r.expense = i % 3 != 0;
        ids.push_back(data.addRow(checking, r));
    }
    ASSERT_TRUE(start());
    RegisterModel* m = window->registerModel();
    ASSERT_EQ(m->rowCount(), 300);
    EXPECT_EQ(window->gridRegister()->currentIndex().row(), 299);
    EXPECT_EQ(window->selectedRegisterId(), ids.back());
    // Kept as text to compare twice: with the balance of the last row now, and with the footer
    // after the register is read again.
    const QString actual = window->footer()->sectionText(1);
    EXPECT_EQ(u"Actual "_s + m->data(m->index(299, RegisterModel::ColBalance), Qt::DisplayRole).toString(),
              actual);
    // Row 0 is income: the beginning balance and its own amount.
    EXPECT_EQ(m->data(m->index(0, RegisterModel::ColBalance), Qt::DisplayRole), u"$1,001.00"_s);

    window->refreshRegister(ids[5]);
    EXPECT_EQ(window->gridRegister()->currentIndex().row(), 5);
    EXPECT_EQ(window->selectedRegisterId(), ids[5]);
    EXPECT_EQ(m->data(m->index(5, RegisterModel::ColPayee), Qt::DisplayRole), u"Payee 5"_s);
    // Reading again moves the current row but changes no data, so the total must stay the same.
    EXPECT_EQ(window->footer()->sectionText(1), actual);
}

// The settings file holds nothing but the test database's password.
TEST_F(MainWindowTest, GridPaintsTheDefaultColoursWithoutAppearanceSettings) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString file = data.addFile(alice, u"Checking"_s);
    TestDatabase::Row r;
    r.payType = u"Check"_s;
    r.amount = Money::fromUnits(5);
    r.cleared = QDate(2024, 2, 1);
    // Each day sets up one colour rule: days 1 and 2 are cleared and show the alternating rows,
    // day 3 is uncleared, day 4 is uncleared and tagged, and day 5 becomes the selected row
    // because the register opens on its last one.
    for (int day = 1; day <= 5; ++day) {
        r.date = QDate(2024, 1, day);
        r.cleared = day <= 2 ? QDate(2024, 2, 1) : QDate();
        r.tag = day == 4;
        data.addRow(file, r);
    }
    ASSERT_TRUE(start());

    QTableView* grid = window->gridRegister();
    // The viewport is grabbed, not the whole grid, because visualRect gives positions in viewport
    // coordinates.
    const QImage image = grid->viewport()->grab().toImage();
    auto background = [&](int row) {
        // One pixel near the right edge, at half height, stands for the cell's background. The
        // Memo column is used because these rows set no memo, so no text should cover it.
        const QRect cell = grid->visualRect(grid->model()->index(row, RegisterModel::ColMemo));
        return QColor(image.pixel(cell.right() - 3, cell.center().y()));
    };
    EXPECT_EQ(background(0), QColor(255, 255, 255)) << "clWhite";
    EXPECT_EQ(background(1), QColor(255, 251, 240)) << "clCream on the second row";
    EXPECT_EQ(background(2), QColor(0, 255, 255)) << "clAqua while uncleared";
    EXPECT_EQ(background(3), QColor(192, 220, 192)) << "clMoneyGreen when tagged";
    EXPECT_EQ(background(4), QColor(166, 202, 240)) << "clSkyBlue on the selected row";
}

TEST_F(MainWindowTest, RememberedFileOpensAndTheOpenFileIsRememberedAtExit) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString first = data.addFile(alice, u"First"_s);
    const QString second = data.addFile(alice, u"Second"_s);
    // Stored before the start, as an earlier run would have left it.
    StartupSequence::rememberFile(data.db(), alice, second);
    // The chooser opens over the first file with the remembered one selected.
    script = [&](QDialog& d) {
        EXPECT_EQ(window->windowTitle(), u"Ledgerine - First"_s);
        EXPECT_EQ(static_cast<TfrmFiles&>(d).selectedFileId(), second);
        // Pressing the button lets the dialog take over its selection as it would for a user; the
        // true returned afterwards tells the runner that it was accepted.
        d.findChild<QPushButton*>(u"OkBtn"_s)->click();
        return true;
    };

    ASSERT_TRUE(start());
    EXPECT_EQ(window->windowTitle(), u"Ledgerine - Second"_s);
    // The file is switched after the start, so the one remembered at exit must be the file open
    // last, not the one chosen at the start.
    window->setCurrentFile(first);
    EXPECT_EQ(window->windowTitle(), u"Ledgerine - First"_s);
    window->close();
    EXPECT_EQ(rememberedFile(alice), first);
}

// A saved order is the order of the first reading: the register is read once
// for the file shown under the chooser and once for the file chosen, never a
// further time to sort it.
TEST_F(MainWindowTest, SavedSortOrderIsReadWithTheFileNotAfterIt) {
    settings.writeString(u"General"_s, u"Sort"_s, u"\"Payee.Payee= DESC\""_s);
    const QString alice = data.addUser(u"Alice"_s);
    const QString first = data.addFile(alice, u"First"_s);
    data.addFile(alice, u"Second"_s);
    // Added in an order that is not sorted. Descending by payee, Zebra comes first, while the
    // order of adding would put Apple there.
    for (const QString& payee : {u"Apple"_s, u"Zebra"_s, u"Mango"_s}) {
        TestDatabase::Row r;
        r.payee = payee;
        data.addRow(first, r);
    }
    // The expected order goes through the same conversion as the stored setting, so the test does
    // not depend on the SQL text it yields.
    const QString byPayee = RegisterQuery::orderByFromSetting(u"\"Payee.Payee= DESC\""_s);
    int openings = 0;
    script = [&](QDialog& d) {
        RegisterView& view = window->registerView();
        EXPECT_EQ(view.query().orderByLine(), byPayee);
        EXPECT_EQ(window->registerModel()->rowAt(0)->payee, u"Zebra"_s);
        // Connected while the chooser is open, after the file beneath it has been read, so the
        // counter sees only later readings. Choosing the file must add exactly one, even though it
        // is the file already shown.
        QObject::connect(&view, &RegisterView::opened, [&] { ++openings; });
        d.findChild<QPushButton*>(u"OkBtn"_s)->click();
        return true;
    };

    ASSERT_TRUE(start());
    EXPECT_EQ(window->currentFileId(), first);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(window->registerView().query().orderByLine(), byPayee);
    EXPECT_EQ(window->registerModel()->rowAt(0)->payee, u"Zebra"_s);
}

TEST_F(MainWindowTest, GridColumnsAndFooterFitTheirTextsUntilALayoutIsStored) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(65433899));
    TestDatabase::Row r;
    r.payee = u"Electric Cooperative"_s;
    r.amount = Money::fromUnits(200000);
    data.addRow(checking, r);
    // A hundred wide letters go far beyond the widest column the fit allows.
    r.payee = QString(100, u'W');
    r.amount = Money::fromUnits(812);
    data.addRow(checking, r);
    ASSERT_TRUE(start());
    QTableView* grid = window->gridRegister();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Payee is left out because its long text is cut on purpose; its width is checked against the
    // cap below.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (c == RegisterModel::ColPayee)
            continue;
        EXPECT_TRUE(columnShowsWholeTexts(*grid, c)) << "column " << c;
    }
    // A long free text stops at the cap, which still shows a usual payee.
    EXPECT_EQ(grid->columnWidth(RegisterModel::ColPayee),
              Appearance::charsToPixels(grid->font(), ColumnFit::MaxChars));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(headerShowsWholeText(*window->footer(), i, window->footer()->sectionText(i)))
            << window->footer()->sectionText(i).toStdString();
    // Closing can write the grid's own layout, so the layout for the next start is stored only
    // after it.
    window->close();

    // A stored layout wins: the stored width stays, however wide the values.
    GridLayoutStore::write(settings, u"Main Grid"_s, {{u"Balance"_s, 4, u"Balance"_s}});
    ASSERT_TRUE(start());
    // The second start built a new window, so the old grid pointer is no longer valid and must be
    // fetched again.
    grid = window->gridRegister();
    // The stored width counts characters, not pixels: 4 is turned into pixels with the grid's own
    // font.
    EXPECT_EQ(grid->columnWidth(RegisterModel::ColBalance),
              Appearance::charsToPixels(grid->font(), 4));
}

TEST_F(MainWindowTest, FooterKeepsOnlyWidthsTheUserChoseAndNeverCutsATotalThatGrew) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(100));
    // Sections count from 0 in the footer but from 1 in the settings, so section 2 is stored as
    // Section3.
    const auto sectionKey = [](int i) { return u"Section%1"_s.arg(i + 1); };
    const auto showsWholeTotals = [this] {
        FooterBar& footer = *window->footer();
        for (int i = 0; i < 3; ++i)
            if (!headerShowsWholeText(footer, i, footer.sectionText(i)))
                return false;
        return true;
    };
    ASSERT_TRUE(start());
    EXPECT_GE(window->footer()->sectionSize(2), FooterBar::DefaultWidth);
    EXPECT_TRUE(showsWholeTotals());
    window->close();
    // Widths the window worked out by itself must not be stored, or the next start would take them
    // for the user's choice and hold on to them.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(settings.valueExists(u"Footer"_s, sectionKey(i))) << i;

    // The totals grow past what the sections were at the last exit.
    TestDatabase::Row r;
    r.payType = u"Debit Card"_s;
    // The amount takes the file from 100 to 100 - 65,233,899 = -65,233,799. The parentheses of a
    // negative total make its text longer still.
    r.amount = Money::fromUnits(65233899);
    data.addRow(checking, r);
    ASSERT_TRUE(start());
    EXPECT_EQ(window->footer()->sectionText(1), u"Actual ($65,233,799.00)"_s);
    EXPECT_TRUE(showsWholeTotals());

    // The user widens one section: that width, and only that one, is kept.
    window->footer()->resizeSection(2, 400);
    window->close();
    EXPECT_EQ(settings.readInteger(u"Footer"_s, u"Section3"_s, 0), 400);
    EXPECT_FALSE(settings.valueExists(u"Footer"_s, u"Section1"_s));
    EXPECT_FALSE(settings.valueExists(u"Footer"_s, u"Section2"_s));

    // A stored width narrower than its total (as every width was stored at
    // exit before) does not cut it either.
    settings.writeInteger(u"Footer"_s, u"Section2"_s, 30);
    ASSERT_TRUE(start());
    // The 400 is wider than its total and comes back unchanged, while the stored 30 for the middle
    // section gives way to the width its text needs.
    EXPECT_EQ(window->footer()->sectionSize(2), 400);
    EXPECT_TRUE(showsWholeTotals());
}

TEST_F(MainWindowTest, WithoutAStoredPlacementTheWindowOpensWideEnoughForItsColumns) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(1000));
    TestDatabase::Row r;
    r.payType = u"Debit Card"_s;
    r.payee = u"Electric Cooperative"_s;
    r.memo = u"Monthly bill"_s;
    r.amount = Money::fromUnits(1234);
    r.cleared = QDate(2024, 1, 5);
    data.addRow(checking, r);
    // The layout is activated first because a pending one would leave the viewport at an old
    // width. The header's length is the sum of the visible columns, so no more than the viewport's
    // width means no sideways scrolling.
    const auto columnsInSight = [this] {
        QTableView* grid = window->gridRegister();
        window->layout()->activate();
        return grid->horizontalHeader()->length() <= grid->viewport()->width();
    };
    ASSERT_TRUE(start());
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(columnsInSight()) << window->width();
    // Widening for the columns stops at the screen: the window must still lie inside the area free
    // of panels.
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry()));
    window->close();

    // A stored placement is the user's: it stays, however narrow.
    settings.writeInteger(u"Main"_s, u"Left"_s, 10);
    // The placement is stored as edges, so the width is 410 - 10 = 400.
    settings.writeInteger(u"Main"_s, u"Right"_s, 410);
    ASSERT_TRUE(start());
    EXPECT_EQ(window->width(), 400);
    EXPECT_FALSE(columnsInSight());
}

TEST_F(MainWindowTest, UserWithoutFileGetsAnUntitledFile) {
    const QString alice = data.addUser(u"Alice"_s);
    ASSERT_TRUE(start());
    EXPECT_EQ(window->windowTitle(), u"Ledgerine - Untitled"_s);
    EXPECT_EQ(data.count(u"file"_s), 1);
    EXPECT_EQ(window->footer()->sectionText(0), u"Beginning $0.00"_s);
    EXPECT_EQ(window->footer()->sectionText(2), u"Bank $0.00"_s);
    // The new file must really belong to this user and be the one that is open, not just appear in
    // the title.
    ASSERT_EQ(FileStore(data.db()).files(alice).size(), 1u);
    EXPECT_EQ(FileStore(data.db()).files(alice).front().fileId, window->currentFileId());
}

TEST_F(MainWindowTest, CancelledLoginEndsAndWritesNothing) {
    // The password is what makes the login dialog appear; a single user without one goes straight
    // in.
    const QString alice = data.addUser(u"Alice"_s, u"secret"_s);
    const QString before = settingsText();
    QStringList windows;
    script = [&](QDialog& d) {
        windows << d.objectName();
        return false;
    };
    EXPECT_FALSE(start());
    // Login is the only dialog, so nothing else is asked once it is cancelled.
    EXPECT_EQ(windows, QStringList{u"TfrmLogin"_s});
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(window->isVisible());
    // Even closing must write nothing after a start that ended early. The user has no file, so
    // going on would have created an untitled one.
    window->close();
    EXPECT_EQ(data.count(u"file"_s), 0);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(MainWindowTest, EmptyDataDirectoryGetsANewDatabase) {
    QTemporaryDir empty;
    const QString dir = empty.filePath(u"data"_s);
    CommandLine commandLine;
    // The directory from the command line wins over the one start passes when it creates the
    // window.
    commandLine.dataDirectory = dir;
    // The start ends as false only because the default script cancels the login. The database has
    // been created by then, as the checks below show.
    EXPECT_FALSE(start(commandLine));
    EXPECT_EQ(window->dataDirectory(), dir + u'/');
    EXPECT_TRUE(Database::exists(dir));
    // No user yet: the login dialog, cancelled here.
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(MainWindowTest, BadColourFailsTheStart) {
    data.addUser(u"Alice"_s);
    settings.writeString(u"Main Grid Color"_s, u"Tag"_s, u"greenish"_s);
    // The error leaves startUp and reaches the caller, so a value that cannot be read is not
    // silently replaced by a default colour.
    EXPECT_THROW(start(), IniError);
    window->close();
    // Closing after the failed start must leave the user's own text in the file, not write the
    // colours held in memory over it.
    EXPECT_TRUE(settingsText().contains(u"Tag=greenish"_s));
}

TEST_F(MainWindowTest, MenusToolbarAndHints) {
    data.addUser(u"Alice"_s);
    ASSERT_TRUE(start());
    auto* bar = window->findChild<QToolBar*>(u"ToolBar"_s);
    ASSERT_TRUE(bar);
    // A toolbar's actions include its separators, so this counts them along with the buttons.
    EXPECT_EQ(bar->actions().size(), 15);
    // Disabled until the grid's menu first opens.
    for (const char* name : {"gmMoveUp", "gmMoveDown"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name : {"miExit", "btnCalculator", "btnHelp", "miAbout", "miIncomeColor",
                             "miFooterBold"})
        EXPECT_TRUE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    // shortcut() returns the first of an action's keys, so the order of the list compared below
    // matters: Ctrl+X has to stay in front.
    EXPECT_EQ(window->action(u"miExit"_s)->shortcut(), QKeySequence(u"Ctrl+X"_s));
    // The desktop's usual keys: Ctrl+Q quits too, F1 opens the help; no other
    // command holds either.
    EXPECT_EQ(window->action(u"miExit"_s)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(u"Ctrl+X"_s), QKeySequence(u"Ctrl+Q"_s)}));
    EXPECT_EQ(window->action(u"miContents"_s)->shortcut(), QKeySequence(u"F1"_s));
    for (const QAction* a : window->findChildren<QAction*>()) {
        if (a->objectName() == u"miExit"_s || a->objectName() == u"miContents"_s)
            continue;
        for (const char* key : {"Ctrl+Q", "F1"})
            EXPECT_FALSE(a->shortcuts().contains(QKeySequence(QString::fromLatin1(key))))
                << a->objectName().toStdString() << " " << key;
    }

    QAction* add = window->action(u"btnAdd"_s);
    EXPECT_EQ(add->toolTip(), u"Add New Transaction"_s);
    const std::pair<const char*, const char*> menuHints[] = {
        {"miImportWizard", "Open Import Wizard"},
        {"gmPayTypes", "Manage Pay Types"},
        {"gmPayees", "Manage Payees"},
        {"gmMemos", "Manage Memos"},
    };
    // Each hint is set twice: as the tool tip and as the status tip.
    for (const auto& [name, hint] : menuHints) {
        QAction* item = window->action(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->toolTip(), QString::fromLatin1(hint)) << name;
        EXPECT_EQ(item->statusTip(), QString::fromLatin1(hint)) << name;
    }
    QWidget* button = window->toolButton(u"btnAdd"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->size(), QSize(27, 27));
    // The event is sent by hand, so the test needs no real pointer. sendEvent returns only once it
    // has been handled, so the panel can be read right after it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(window->statusPanel(0)->text(), u"  Add New Transaction"_s);

    // A bound command is enabled and runs.
    int runs = 0;
    // One handler is bound to the menu item and the toolbar button together, so triggering each
    // once must count two runs.
    window->bindCommand({u"miAdd"_s, u"btnAdd"_s}, [&] { ++runs; });
    window->action(u"btnAdd"_s)->trigger();
    window->action(u"miAdd"_s)->trigger();
    EXPECT_EQ(runs, 2);
    // An error a command lets out is shown, and the window goes on.
    window->runCommand([] { throw EngineError(u"disk I/O error"_s); });
    EXPECT_EQ(prompts.shown, QStringList{u"disk I/O error"_s});
}

// The register report previews the window's own rows, which it reads as it
// draws them: the preview is modal and the due timer waits until it closes,
// so nothing changes those rows meanwhile.
TEST_F(MainWindowTest, RegisterReportPreviewsTheWindowsRowsWhileNothingChangesThem) {
    const QString alice = data.addUser(u"Alice"_s);
    const QString checking = data.addFile(alice, u"Checking"_s, Money::fromUnits(100));
    TestDatabase::Row r;
    r.payType = u"Transfer"_s;
    r.expense = false;
    // Both rows are income, so the balances expected below are 100 + 5 = 105 and 105 + 7 = 112.
    for (const auto& [payee, units] : {std::pair{u"Acme"_s, 5}, {u"Bolt"_s, 7}}) {
        r.payee = payee;
        r.amount = Money::fromUnits(units);
        data.addRow(checking, r);
    }
    ASSERT_TRUE(start());
    script = [](QDialog& d) { return d.inherits("TfrmReportList"); }; // the register, chosen first
    QStringList shown;
    // Both start with the opposite of what is expected, so the test fails if the preview is never
    // found.
    bool modal = false, timerRunning = true;
    // Queued before the command is triggered, because the trigger does not return while the
    // preview is open. The preview's own event loop runs this function.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TQRStandardPreview*>(w); preview && w->isVisible()) {
                modal = preview->isModal();
                timerRunning = window->timer().isActive();
                const ReportRows& rows = preview->job().rows();
                // Values are read while the preview is still open and found by column name, so the
                // order of the columns in the report does not matter.
                for (size_t i = 0; i < rows.size(); ++i)
                    for (const char* column : {"Payee", "Amount", "Balance"})
                        shown << ReportValues::toText(
                            rows.row(i)[size_t(rows.indexOf(QString::fromLatin1(column)))],
                            u"money"_s, Regional::defaults());
                // Closing ends the modal preview and lets the trigger below return; without it the
                // test would hang.
                preview->close();
            }
    });
    window->action(u"miPrint"_s)->trigger();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(timerRunning);
    EXPECT_EQ(shown, (QStringList{u"Acme"_s, u"$5.00"_s, u"$105.00"_s, u"Bolt"_s, u"$7.00"_s,
                                  u"$112.00"_s}));
    EXPECT_TRUE(window->timer().isActive());
}

TEST_F(MainWindowTest, WindowCommands) {
    data.addUser(u"Alice"_s);
    // A path that does not exist makes the launch fail, and the message must repeat the whole
    // command with its argument.
    settings.writeString(u"General"_s, u"Calculator"_s, u"/nonexistent/calculator --x"_s);
    ASSERT_TRUE(start());

    window->action(u"miCalculator"_s)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0], u"There is a problem executing Calculator.\n"
                                u"\"/nonexistent/calculator --x\" could not be started."_s);
    // Without a command of its own and with no calculator on the PATH, the
    // message says what to install.
    settings.deleteKey(u"General"_s, u"Calculator"_s);
    QTemporaryDir emptyBin;
    // Both variables belong to the whole process, so they are saved here and put back right after
    // the command, before any check can end the test.
    const QByteArray path = qgetenv("PATH");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    // With only an empty directory to search, a calculator installed on the machine running the
    // tests cannot be found.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    // The desktop named here decides which package is suggested first. Only the start of the
    // message is compared, so the rest of the list may change.
    qputenv("XDG_CURRENT_DESKTOP", "MATE");
    window->action(u"btnCalculator"_s)->trigger();
    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[1].startsWith(u"No calculator is installed.\nInstall one of these "
                                            u"packages with your package manager: mate-calc, "_s))
        << prompts.shown[1].toStdString();
    // Neither failed launch may leave the timer stopped.
    EXPECT_TRUE(window->timer().isActive());
    prompts.shown.clear();

    QStringList aboutTexts;
    // Starts as true, so the check fails if the dialog never runs, as well as if the timer keeps
    // running under it.
    bool timerDuringDialog = true;
    script = [&](QDialog& d) {
        timerDuringDialog = window->timer().isActive();
        for (QLabel* l : d.findChildren<QLabel*>())
            aboutTexts << l->text();
        return true;
    };
    window->action(u"miAbout"_s)->trigger();
    EXPECT_TRUE(aboutTexts.contains(u"Version 3.08"_s));
    EXPECT_TRUE(aboutTexts.contains(u"Data: "_s + QDir::toNativeSeparators(data.dir() + u'/')));
    EXPECT_FALSE(timerDuringDialog);
    EXPECT_TRUE(window->timer().isActive());

    prompts.shown.clear();
    // The settings hold no update address, so the command stops at a message.
    window->action(u"miCheckForUpdate"_s)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].startsWith(u"No update address is set"_s));
}

TEST_F(MainWindowTest, AppearanceCommandsReachTheFileAtExit) {
    data.addUser(u"Alice"_s);
    ASSERT_TRUE(start());
    // Nothing about appearance is stored, so the window starts from the defaults; the changes
    // below are measured against them.
    EXPECT_EQ(window->mainSettings().colors, GridColors());
    EXPECT_EQ(window->gridRegister()->palette().color(QPalette::Base), QColor(Qt::white));

    script = [](QDialog& d) {
        // The colour is set on the dialog itself, and returning true stands for pressing OK.
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        return true;
    };
    window->colorClick(TfrmMain::GridColor::Income);
    script = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(1, 2, 3));
        return true;
    };
    window->colorClick(TfrmMain::GridColor::Background);
    // The new background shows in the grid at once, with no restart.
    EXPECT_EQ(window->gridRegister()->palette().color(QPalette::Base), QColor(1, 2, 3));
    // A cancelled font dialog changes nothing and restarts the timer.
    script = [](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(QFont(u"Courier"_s, 20));
        return false;
    };
    window->miGridFontClick();
    EXPECT_EQ(window->mainSettings().gridFont, FontSpec());
    EXPECT_TRUE(window->timer().isActive());

    window->action(u"miFooterBold"_s)->trigger();
    EXPECT_TRUE(window->footer()->isBold());
    window->footer()->resizeSection(1, 160);
    // Copied before closing, to compare with what is read back from the settings.
    const MainSettings held = window->mainSettings();
    window->close();

    const QString text = settingsText();
    // A colour that has a name is written by it: 255, 0, 0 becomes clRed.
    EXPECT_TRUE(text.contains(u"Income=clRed\n"_s));
    // Other colours are written in hexadecimal with blue first and red last, so 1, 2, 3 becomes 00
    // 03 02 01.
    EXPECT_TRUE(text.contains(u"Color=$00030201\n"_s));
    // Reading into a fresh object shows that the values come from the settings and not from the
    // closed window.
    MainSettings back;
    back.read(settings, {});
    EXPECT_EQ(back.colors, held.colors);
    EXPECT_EQ(back.gridFont, held.gridFont);
    EXPECT_TRUE(back.footerBold);
    EXPECT_EQ(back.footerWidths[1], 160);
    EXPECT_EQ(back.timer, 5000);
    // The stored column holds several fields parted by ";;", and the first one is the column's
    // field name.
    EXPECT_EQ(settings.readString(u"Main Grid"_s, u"Column1"_s, {}).section(u";;"_s, 0, 0),
              u"TransDate"_s);
}
