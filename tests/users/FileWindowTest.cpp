/*
 * Tests the window that lists a user's files and the dialog that edits one file, by typing into
 * their fields, clicking their buttons and reading cells and labels as the user sees them. Scripts
 * are queued before a window runs and are taken in the order in which windows open, so a file
 * dialog opened from the list needs its own script behind the list's. The list window returns the
 * id of the file to open, or nothing when the open file stays; the store then shows what was
 * saved.
 */
#include "TestValues.h"
#include "TextFit.h"
#include "WindowFixture.h"
#include "platform/GridLayoutStore.h"
#include "platform/ui/Appearance.h"
#include "users/FileStore.h"
#include "users/ui/TfrmFile.h"
#include "users/ui/TfrmFiles.h"

#include <QAction>
#include <QLabel>
#include <QTableView>

namespace {

struct FileWindowTest : WindowFixture {
    QString ann = t.addUser(QStringLiteral("Ann"));
    FileStore store{t.db()};

    // Builds a script that fills in the file dialog and clicks OK. The texts are captured by value
    // because the script runs later, when the caller's temporaries are gone.
    static Script fileDialog(const QString& name, const QString& date, const QString& amount) {
        return [=](QDialog& d) {
            type(d, "edtFileName", name);
            // The date field is a composite widget, so the text goes into the line edit inside it.
            d.findChild<QWidget*>(QStringLiteral("edtDate"))
                ->findChild<QLineEdit*>()
                ->setText(date);
            type(d, "edtBeginBalance", amount);
            click(d, "OkBtn");
            return false;
        };
    }
    static QString cell(QDialog& d, int row, int column) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("gridFiles"));
        // Reads the display text of the model, so the checks cover the formatting of dates and
        // amounts too.
        return grid->model()->index(row, column).data().toString();
    }
    static QString label(QDialog& d, const char* name) {
        return d.findChild<QLabel*>(QLatin1String(name))->text();
    }
};

TEST_F(FileWindowTest, FileDialogFillsInMissingValuesAndReadsRegionalTexts) {
    // Texts as typed and the entry they must give. Two-digit years turn over at 50: "49" is 2049
    // and "50" is 1950. Parentheses mean a negative amount, so "(5.00)" is -5, and the currency
    // sign and thousands separator are accepted.
    struct Case {
        const char* name;
        const char* date;
        const char* amount;
        QString fileName;
        QDate fileDate;
        Money beginBal;
    } cases[] = {
        {"", "", "", QStringLiteral("Untitled"), QDate::currentDate(), Money()},
        {"  ", "1/2/49", "$1,234.50", QStringLiteral("Untitled"), QDate(2049, 1, 2),
         money("1234.50")},
        {" Joint", "12/31/50", "(5.00)", QStringLiteral(" Joint"), QDate(1950, 12, 31),
         money("-5")},
    };
    for (const Case& c : cases) {
        scripts.push_back(fileDialog(QString::fromUtf8(c.name), QString::fromUtf8(c.date),
                                     QString::fromUtf8(c.amount)));
        // The dialog starts from an "Untitled" entry, so the empty texts of the first case
        // overwrite values that were there and must be filled in again.
        const auto entry = TfrmFile::run(ui, FileEntry::untitled(QDate::currentDate()), nullptr);
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->fileName, c.fileName);
        EXPECT_EQ(entry->fileDate, c.fileDate) << c.date;
        EXPECT_EQ(entry->beginBal, c.beginBal) << c.amount;
    }
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A text that is not an amount keeps the dialog open.
    scripts.push_back(fileDialog(QStringLiteral("x"), QString(), QStringLiteral("abc")));
    // The script ends with the dialog still open, and a dialog left like that returns no entry.
    EXPECT_FALSE(TfrmFile::run(ui, FileEntry::untitled(QDate::currentDate()), nullptr));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("'abc' is not a valid amount.")});
}

TEST_F(FileWindowTest, ListShowsBalancesAndFootersOfTheUsersFiles) {
    const QString checking = t.addFile(ann, QStringLiteral("Checking"), money("100"));
    t.addRow(checking, row(money("30.00"), true, QStringLiteral("Check"), 101));
    t.addRow(checking, row(money("50.00"), false));
    t.addRow(checking, row(money("20.00"), true, QStringLiteral("Void"), 102));
    t.addFile(ann, QStringLiteral("Savings"), money("2.50"));
    // Bob's 1000 must appear in neither footer.
    t.addFile(t.addUser(QStringLiteral("Bob")), QStringLiteral("Bob's"), money("1000"));

    scripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Files for Ann"));
        EXPECT_EQ(cell(d, 0, 0), QStringLiteral("Checking"));
        EXPECT_EQ(cell(d, 0, 1), QStringLiteral("1/1/2024"));
        EXPECT_EQ(cell(d, 0, 2), QStringLiteral("$100.00"));
        // 100 - 30 + 50, without the void check. The footers add the 2.50 of Savings: 102.50 and
        // 122.50.
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("$120.00"));
        EXPECT_EQ(label(d, "footerBeginBal"), QStringLiteral("$102.50"));
        EXPECT_EQ(label(d, "footerBalance"), QStringLiteral("$122.50"));
        return false;
    });
    // The script clicks nothing, so the window ends as if cancelled. The computed balances are
    // stored even then.
    EXPECT_EQ(TfrmFiles::run(ui, t.db(), ann, checking, checking, nullptr), std::nullopt);
    EXPECT_EQ(store.file(checking)->balance, money("120"));
    // The column layout went to its section.
    EXPECT_FALSE(settings.readSectionKeys(TfrmFiles::GridSection).isEmpty());
}

TEST_F(FileWindowTest, ColumnsFitTheirTitlesAndValuesUnlessALayoutIsStored) {
    // A long negative amount, since the parentheses and the separator make it wider than the
    // column titles.
    t.addFile(ann, QStringLiteral("Checking"), money("-200812.34"));
    scripts.push_back([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("gridFiles"));
        EXPECT_EQ(cell(d, 0, 2), QStringLiteral("($200,812.34)"));
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            EXPECT_TRUE(columnShowsWholeTexts(*grid, c)) << "column " << c;
        return false;
    });
    TfrmFiles::run(ui, t.db(), ann, QString(), QString(), nullptr);

    // A layout as the window would store it, with widths in characters. Three characters are too
    // few for the title "Balance", so this width can only come from the stored layout.
    const QList<GridColumn> stored = {
        {QStringLiteral("FileName"), 30, QStringLiteral("File Name")},
        {QStringLiteral("FileDate"), 10, QStringLiteral("File Date")},
        {QStringLiteral("BeginBal"), 10, QStringLiteral("Begin Balance")},
        {QStringLiteral("Balance"), 3, QStringLiteral("Balance")}};
    // Written between the two runs, because the layout is read when the window opens.
    GridLayoutStore::write(settings, TfrmFiles::GridSection, stored);
    scripts.push_back([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("gridFiles"));
        EXPECT_EQ(grid->columnWidth(3), Appearance::charsToPixels(grid->font(), 3));
        return false;
    });
    TfrmFiles::run(ui, t.db(), ann, QString(), QString(), nullptr);
}

TEST_F(FileWindowTest, OkOpensTheSelectedFileAndEditRecomputes) {
    const QString first = t.addFile(ann, QStringLiteral("First"));
    const QString second = t.addFile(ann, QStringLiteral("Second"));
    scripts.push_back([this](QDialog& d) {
        // Pushed before the edit click, which runs the file dialog and does not return until that
        // dialog is closed.
        scripts.push_back(
            fileDialog(QStringLiteral("Renamed"), QStringLiteral("3/4/2024"), QStringLiteral("7")));
        static_cast<TfrmFiles&>(d).btnEditClick();
        EXPECT_EQ(cell(d, 1, 0), QStringLiteral("Renamed"));
        // The other file has a zero balance, so the total shows the new beginning balance at once,
        // without reopening the window.
        EXPECT_EQ(label(d, "footerBalance"), QStringLiteral("$7.00"));
        click(d, "OkBtn");
        return false;
    });
    // Selecting the second file, as Open does for the open one.
    scripts.front() = [this, inner = scripts.front(), second](QDialog& d) {
        static_cast<TfrmFiles&>(d).selectFile(second);
        EXPECT_EQ(static_cast<TfrmFiles&>(d).selectedFileId(), second);
        return inner(d);
    };
    EXPECT_EQ(TfrmFiles::run(ui, t.db(), ann, first, first, nullptr), second);
    EXPECT_EQ(store.file(second)->fileName, QStringLiteral("Renamed"));
}

TEST_F(FileWindowTest, OkWithoutASelectedRowTakesTheCurrentRowOrDoesNothing) {
    const QString first = t.addFile(ann, QStringLiteral("First"));
    const QString second = t.addFile(ann, QStringLiteral("Second"));
    // Ctrl+click on the selected second row: current but not selected.
    scripts.push_back([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("gridFiles"));
        // Setting the current index also selects the row. Clearing the selection afterwards leaves
        // the row current, which is the state that Ctrl+click produces.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        grid->selectionModel()->clearSelection();
        click(d, "OkBtn");
        return false;
    });
    EXPECT_EQ(TfrmFiles::run(ui, t.db(), ann, first, first, nullptr), second);
    // No current row either: OK leaves the window open; Cancel then keeps the
    // open file.
    scripts.push_back([](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("gridFiles"));
        // Unlike clearSelection(), clear() also drops the current index, so OK has no row left to
        // fall back on.
        grid->selectionModel()->clear();
        EXPECT_FALSE(grid->currentIndex().isValid());
        EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
        click(d, "OkBtn");
        EXPECT_FALSE(static_cast<TfrmFiles&>(d).fileToOpen());
        click(d, "CancelBtn");
        return false;
    });
    EXPECT_EQ(TfrmFiles::run(ui, t.db(), ann, first, first, nullptr), std::nullopt);
}

TEST_F(FileWindowTest, DeletingTheOpenFileAndCancellingOpensTheFirstRemaining) {
    const QString first = t.addFile(ann, QStringLiteral("First"));
    const QString open = t.addFile(ann, QStringLiteral("Open"));
    // Gives the file a register row, so that the last check can tell whether the rows go with it.
    t.addRow(open, {});
    // Used in the order of the questions: the first deletion is declined, the second confirmed.
    prompts.answers = {Prompts::Button::No, Prompts::Button::Yes};
    scripts.push_back([](QDialog& d) {
        click(d, "btnDelete"); // No
        EXPECT_EQ(cell(d, 1, 0), QStringLiteral("Open"));
        // The menu item asks the same question as the button and deletes the same selected file.
        d.findChild<QAction*>(QStringLiteral("miDelete"))->trigger(); // Yes
        EXPECT_EQ(d.findChild<QTableView*>()->model()->rowCount(), 1);
        click(d, "CancelBtn");
        return false;
    });
    // The open file no longer exists, so even Cancel has to name another one.
    EXPECT_EQ(TfrmFiles::run(ui, t.db(), ann, open, open, nullptr), first);
    EXPECT_EQ(prompts.shown, (QStringList{FileText::ConfirmDelete, FileText::ConfirmDelete}));
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
}

TEST_F(FileWindowTest, NoFileLeftGivesUntitledOnCancelAndAsksOnOk) {
    const QString only = t.addFile(ann, QStringLiteral("Only"));
    // Cancel: "Untitled" is added and opened.
    scripts.push_back([](QDialog& d) {
        // No answer is queued here, and the file is deleted nevertheless: without one the
        // fixture's prompts let the deletion go ahead.
        click(d, "btnDelete");
        click(d, "CancelBtn");
        return false;
    });
    const auto untitled = TfrmFiles::run(ui, t.db(), ann, only, only, nullptr);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(store.file(*untitled)->fileName, QStringLiteral("Untitled"));

    // OK: the file dialog asks; its Cancel still gives "Untitled".
    scripts.push_back([](QDialog& d) {
        click(d, "btnDelete");
        click(d, "OkBtn");
        return false;
    });
    // The file from the run before is now the open one, and it is deleted in turn.
    const auto afterOk = TfrmFiles::run(ui, t.db(), ann, *untitled, *untitled, nullptr);
    ASSERT_TRUE(afterOk);
    // Both files are called "Untitled", so the ids are what shows that a new one was made.
    EXPECT_NE(*afterOk, *untitled);
    EXPECT_EQ(store.file(*afterOk)->fileName, QStringLiteral("Untitled"));
    // No script was queued for the file dialog, so it opens and is cancelled.
    EXPECT_EQ(shownWindows.last(), QStringLiteral("TfrmFile"));

    // OK with the file dialog filled in.
    scripts.push_back([](QDialog& d) {
        click(d, "btnDelete");
        click(d, "OkBtn");
        return false;
    });
    // Second in the queue, because the file dialog opens only when the list's OK finds no file.
    scripts.push_back(fileDialog(QStringLiteral("Fresh"), QString(), QStringLiteral("10")));
    const auto fresh = TfrmFiles::run(ui, t.db(), ann, *afterOk, *afterOk, nullptr);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(store.file(*fresh)->fileName, QStringLiteral("Fresh"));
    // Each run deleted its file and added one, so a single file remains.
    EXPECT_EQ(store.files(ann).size(), 1u);
}

} // namespace
