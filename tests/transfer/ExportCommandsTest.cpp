// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// the inlining of a test file reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include "app/ui/TfrmMain.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "users/FileStore.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// The main window on one user without a password and one file.
class ExportCommandsTest : public ::testing::Test {
protected:
    // The order of these members matters. The user needs the database, the file needs the user,
    // the settings live in the temporary folder, and the context is built from the prompts, the
    // modal runner and the settings. The window comes last, so it is destroyed before the things
    // it was built on.
    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("Ann"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"));
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    // Until a test sets its own script, every dialog is answered as cancelled.
    std::function<bool(QDialog&)> script = [](QDialog&) { return false; };
    // The lambda looks up script at each call, so a test can replace it after the window has been
    // created.
    ScriptedModalRunner modal{[this](QDialog& d) { return script(d); }};
    UiContext ui{prompts, modal, settings, regional("m/d/yyyy")};
    std::unique_ptr<TfrmMain> window;

    void SetUp() override {
        // Written before the window is created, so that the password is in the settings from the
        // start.
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        window =
            DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), t.dir());
        // A fatal failure here keeps the test body from running on a window that did not start.
        ASSERT_TRUE(window->startUp({}));
    }

    // The later date is added first, so an export in date order cannot be mistaken for one in the
    // order of entry. The rows go straight into the database, and the view shows them only after
    // the refresh.
    void addRows() {
        t.addRow(fileId, row(QDate(2024, 1, 10), "Check", "Landlord", "", "250", 1001));
        t.addRow(fileId, row(QDate(2024, 1, 5), "", "Employer", "", "900"));
        window->registerView().RefreshRegister();
    }
    QString out(const char* name) const { return programDir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(ExportCommandsTest, ExportWritesTheShownRowsInTheGridsColumnOrder) {
    QAction* command = window->action(QStringLiteral("miExport"));
    ASSERT_TRUE(command && command->isEnabled());
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("F8")));

    // An empty register asks nothing.
    prompts.files.push_back(out("never.lr3"));
    command->trigger();
    // The queued name is still there, which shows that no file dialog took it. It is then cleared
    // so the next export does not use it.
    EXPECT_EQ(prompts.files.size(), 1u);
    prompts.files.clear();

    addRows();
    prompts.files.push_back(out("plain")); // no extension: the export file
    command->trigger();
    // The register's two rows come out by date, with running balances of 900 and then 900 - 250 =
    // 650. Amounts are plain numbers, and each field ends with the separator, the last one
    // included.
    EXPECT_EQ(readAll(out("plain.lr3")),
              QByteArray("Date\aPay Type\aCheck No.\aPayee\aMemo\aAmount\aBalance\aCleared\a\r\n"
                         "1/5/2024\a\a\aEmployer\a\a900\a900\a\a\r\n"
                         "1/10/2024\aCheck\a1001\aLandlord\a\a250\a650\a\a\r\n"));

    // moveSection counts by position on screen, hideSection by the column's own number. Memo is
    // therefore still 4 after Payee has moved to the front.
    window->gridRegister()->horizontalHeader()->moveSection(3, 0); // Payee first
    window->gridRegister()->horizontalHeader()->hideSection(4);    // Memo hidden
    prompts.files.push_back(out("grid.csv"));
    command->trigger();
    // This format takes the grid's own heading "Chk #" and shows amounts as currency, where the
    // other one writes "Check No." and bare numbers. The hidden Memo column is absent and Payee
    // leads.
    EXPECT_EQ(readAll(out("grid.csv")),
              QByteArray("\"Payee\",\"Date\",\"Pay Type\",\"Chk #\",\"Amount\",\"Balance\","
                         "\"Cleared\"\r\n"
                         "\"Employer\",\"1/5/2024\",\"\",\"\",\"$900.00\",\"$900.00\",\"\"\r\n"
                         "\"Landlord\",\"1/10/2024\",\"Check\",\"1001\",\"$250.00\",\"$650.00\","
                         "\"\"\r\n"));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();

    // The folder does not exist, so creating the file fails and exactly one message is expected.
    prompts.files.push_back(out("missing/x.lr3"));
    command->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].startsWith(QStringLiteral("Cannot create file")))
        << prompts.shown[0].toStdString();
    // A failed export must not leave the window's timer stopped.
    EXPECT_TRUE(window->timer().isActive());
}

// The chosen type gives the extension of a name typed without one, and a file
// of the final name is replaced only after the question names it. The next
// export starts in the folder of the last one.
TEST_F(ExportCommandsTest, ChosenTypeGivesTheExtensionAndTheFinalNameIsAskedAbout) {
    addRows();
    QAction* command = window->action(QStringLiteral("miExport"));
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("sub")));
    prompts.files.push_back(out("sub/report"));
    prompts.fileTypes.push_back(2); // Comma Delimited File
    command->trigger();
    // The default extension must not be used as well when another type was chosen.
    EXPECT_FALSE(QFile::exists(out("sub/report.lr3")));
    EXPECT_TRUE(readAll(out("sub/report.csv")).startsWith("\"Date\",\"Pay Type\""));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();

    // No type is queued this time, so the name gets the default extension again.
    prompts.files.push_back(out("books"));
    command->trigger();
    EXPECT_EQ(prompts.lastDirectory, out("sub"));
    // Kept to compare with the file written after the Yes further down.
    const QByteArray written = readAll(out("books.lr3"));
    ASSERT_TRUE(written.startsWith("Date\a"));
    QFile mark(out("books.lr3"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    // Content no export would produce, so an overwritten file is easy to tell from an untouched
    // one.
    mark.write("mine");
    mark.close();

    // No: the dialog comes again, at the final name; cancelled, nothing changes.
    prompts.files.push_back(out("books"));
    // Only one name is queued, so the dialog that returns after the No finds none and ends as
    // cancelled.
    prompts.answers.push_back(Prompts::Button::No);
    command->trigger();
    ASSERT_EQ(prompts.shown, QStringList{Prompts::replaceQuestion(out("books.lr3"))});
    // The dialog came back at the full name with its extension, although only "books" was typed.
    EXPECT_EQ(prompts.lastDirectory, out("books.lr3"));
    EXPECT_EQ(readAll(out("books.lr3")), QByteArray("mine"));

    prompts.files.push_back(out("books"));
    prompts.answers.push_back(Prompts::Button::Yes);
    command->trigger();
    // The list keeps growing over the test: one question from the No, one from the Yes, and no
    // other message.
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(readAll(out("books.lr3")), written);
}

TEST_F(ExportCommandsTest, SaveTransactionsAsOpensTheNewFileWithTheCopiedRows) {
    addRows();
    QAction* command = window->action(QStringLiteral("miSaveAs"));
    ASSERT_TRUE(command && command->isEnabled());
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    QString caption;
    // Stands in for the user at the dialog. Returning false cancels it, and then neither the open
    // file nor the number of files may change.
    script = [&](QDialog& d) {
        caption = d.windowTitle();
        return false; // Cancel
    };
    command->trigger();
    EXPECT_EQ(caption, QStringLiteral("Save Transactions As"));
    EXPECT_EQ(window->currentFileId(), fileId);
    EXPECT_EQ(FileStore(t.db()).files(userId).size(), 1u);

    script = [&](QDialog& d) {
        // The controls are found by object name, so renaming them in the dialog breaks this test.
        d.findChild<QLineEdit*>(QStringLiteral("edtFileName"))->setText(QStringLiteral("Copy"));
        // Clicking runs the dialog's own OK handling; returning true alone would only report
        // acceptance.
        d.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
        return true;
    };
    command->trigger();
    // The window has moved to the copy, while the original file stays in the user's list, which
    // makes two.
    EXPECT_NE(window->currentFileId(), fileId);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ledgerine - Copy"));
    EXPECT_EQ(window->registerView().rows().size(), 2u);
    EXPECT_EQ(FileStore(t.db()).files(userId).size(), 2u);
    EXPECT_TRUE(window->timer().isActive());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}
