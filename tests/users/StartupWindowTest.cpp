/*
 * Runs the main window from its start through login, file windows and import, with each modal
 * window played by a queued script. start() builds a new window over the fixture's database and
 * runs startUp, while the runner notes each dialog's object name and hands the dialog to the next
 * script, or cancels it when none is left. Scripts must therefore be queued before the call that
 * opens their windows, in the order the windows appear. The tests then compare the names shown,
 * the title, the open file and the database.
 */
#include "WindowFixture.h"
#include "app/ui/TfrmMain.h"
#include "data/RegisterView.h"
#include "desktop/ui/DesktopShell.h"
#include "users/FileStore.h"
#include "users/UserStore.h"
#include "users/ui/TfrmFiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

// The main window's start and its file commands, with the windows they open
// scripted.
struct StartupWindowTest : WindowFixture {
    QTemporaryDir programDir;
    IniFile programSettings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    UiContext programUi{prompts, runner, programSettings, Regional::defaults()};
    // Declared last so that it is destroyed first, while the settings, the runner and the database
    // directory it was built on still exist.
    std::unique_ptr<TfrmMain> window;

    void SetUp() override {
        programSettings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                                    QString::fromLatin1(TestDatabase::Password));
    }
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment unless the test resets window first.
    bool start(const CommandLine& commandLine = {}) {
        window = DesktopShell::createMainWindow(programUi, AppPaths::forProgram(programDir.path()),
                                                t.dir());
        return window->startUp(commandLine);
    }
    // QAction::trigger does nothing on a disabled action, hence the check before it. A failed
    // ASSERT leaves only this helper, and the test goes on.
    void trigger(const char* action) {
        QAction* a = window->action(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    QString title() const { return window->windowTitle(); }
    // Reads the file on disk rather than the IniFile object, so two calls compare what was really
    // written. A file that can't be opened gives an empty string.
    QString settingsText() const {
        QFile f(programSettings.path());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(StartupWindowTest, FirstStartGoesToTheLoginThenToTheFirstFile) {
    scripts.push_back([this](QDialog& d) {
        // The file window's script is already queued when this runs, so the script for the user
        // window has to go in front of it. The click then shows that window and returns once it is
        // closed, which is why Ann can be picked on the next line.
        scripts.push_front(enterUser(QStringLiteral("Ann"), QString(), QString()));
        click(d, "btnAddUser");
        combo(d, "cboUser")->setCurrentIndex(0);
        click(d, "OkBtn");
        return false;
    });
    scripts.push_back([this](QDialog& d) {
        EXPECT_EQ(title(), QStringLiteral("Ledgerine - Untitled"));
        type(d, "edtFileName", QStringLiteral("Checking"));
        type(d, "edtBeginBalance", QStringLiteral("100"));
        click(d, "OkBtn");
        return false;
    });
    ASSERT_TRUE(start());
    // The runner notes a name before it runs the script, so TfrmUser, opened from inside the
    // login's script, comes after TfrmLogin.
    EXPECT_EQ(shownWindows, (QStringList{QStringLiteral("TfrmLogin"), QStringLiteral("TfrmUser"),
                                         QStringLiteral("TfrmFile")}));
    EXPECT_EQ(title(), QStringLiteral("Ledgerine - Checking"));
    EXPECT_EQ(window->registerView().beginBal(), Money::fromUnits(100));
    EXPECT_EQ(UserStore(t.db()).user(window->currentUserId())->name, QStringLiteral("Ann"));
}

TEST_F(StartupWindowTest, CancellingTheLoginCreatesNothing) {
    t.addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    const QString before = settingsText();
    // No script is queued, so the runner cancels the login.
    EXPECT_FALSE(start());
    EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TfrmLogin")});
    EXPECT_FALSE(window->isVisible());
    window->close();
    EXPECT_EQ(t.count(QStringLiteral("user")), 1);
    EXPECT_EQ(t.count(QStringLiteral("file")), 0);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(StartupWindowTest, OneUserWithoutPasswordGoesStraightToTheFileChooser) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    const QString first = t.addFile(ann, QStringLiteral("First"));
    t.addFile(ann, QStringLiteral("Second"));
    ASSERT_TRUE(start());
    EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TfrmFiles")});
    // The chooser was closed without OK: the first file stays open.
    EXPECT_EQ(window->currentFileId(), first);
    EXPECT_EQ(title(), QStringLiteral("Ledgerine - First"));
}

TEST_F(StartupWindowTest, FileOnTheCommandLineOpensTheImportWizardAfterLogin) {
    const QString ann = t.addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
    t.addFile(ann, QStringLiteral("Checking"));
    const QString file = QStringLiteral(LEDGERINE_FIXTURES "/qif-utf8-bom.qif");
    QString wizardPath;
    scripts.push_back([this](QDialog& d) {
        combo(d, "cboUser")->setCurrentIndex(0);
        type(d, "edtPassword", QStringLiteral("pw"));
        click(d, "OkBtn");
        return false;
    });
    // The chooser needs a script even to be cancelled: without this one it would take the wizard's
    // script and look for lblPath in the wrong window.
    scripts.push_back([](QDialog&) { return false; }); // the file chooser
    scripts.push_back([&wizardPath](QDialog& d) {
        wizardPath = d.findChild<QLabel*>(QStringLiteral("lblPath"))->toolTip();
        return false;
    });
    ASSERT_TRUE(start(CommandLine::parse({file})));
    EXPECT_EQ(shownWindows, (QStringList{QStringLiteral("TfrmLogin"), QStringLiteral("TfrmFiles"),
                                         QStringLiteral("TfrmImport")}));
    EXPECT_EQ(wizardPath, file);

    // A cancelled login imports nothing.
    shownWindows.clear();
    // All three scripts are used up by now, so the login of the next start is cancelled.
    window.reset();
    EXPECT_FALSE(start(CommandLine::parse({file})));
    EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TfrmLogin")});
}

TEST_F(StartupWindowTest, OnlyASingleUserWithoutPasswordSkipsTheLogin) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> users; // name, password
        bool loginShown;
    };
    const Case cases[] = {
        {"no user", {}, true},
        {"one user without password", {{"Ann", ""}}, false},
        {"one user with a password", {{"Ann", "pw"}}, true},
        {"two users without passwords", {{"Ann", ""}, {"Bob", ""}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own database, because users added to a shared one would pile up and
        // spoil the count of users that decides about the login.
        TestDatabase fresh;
        // An empty password in the table becomes nullopt, a user without a password, while "pw" is
        // passed on as text.
        for (const auto& [name, password] : c.users)
            fresh.addUser(QString::fromLatin1(name),
                          *password ? std::optional(QString::fromLatin1(password)) : std::nullopt);
        shownWindows.clear();
        // Built here instead of through start(), which would open the fixture's database and not
        // the one of this case.
        window = DesktopShell::createMainWindow(programUi, AppPaths::forProgram(programDir.path()),
                                                fresh.dir());
        const bool started = window->startUp(CommandLine{});
        // Only the first window counts, since a skipped login may be followed by file windows.
        EXPECT_EQ(!shownWindows.isEmpty() && shownWindows.first() == QStringLiteral("TfrmLogin"),
                  c.loginShown);
        // A skipped login goes on to the file; a shown one was cancelled here.
        EXPECT_EQ(started, !c.loginShown);
        // The window has to go before fresh, which is destroyed at the end of this pass.
        window.reset();
    }
}

TEST_F(StartupWindowTest, FirstFileIsTheFirstByIdentifierAndOnlyOwnFilesArePreselected) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    // A second user makes the login appear although Ann has no password.
    const QString bob = t.addUser(QStringLiteral("Bob"), QStringLiteral("pw"));
    // Zeta is added first but comes after Alpha by name, so finding it preselected rules out an
    // order by name.
    const QString zeta = t.addFile(ann, QStringLiteral("Zeta"));
    t.addFile(ann, QStringLiteral("Alpha"));
    const QString bobs = t.addFile(bob, QStringLiteral("Bob's"));
    // Bob's file remembered for Ann is not hers to open.
    t.db()
        .prepare(QStringLiteral("UPDATE \"user\" SET FileID = ?1 WHERE UserID = ?2"))
        .bind(1, bobs)
        .bind(2, ann)
        .exec();
    scripts.push_back([this](QDialog& d) { // the login: Ann, no password
        combo(d, "cboUser")->setCurrentIndex(0);
        click(d, "OkBtn");
        return false;
    });
    scripts.push_back([zeta](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmFiles&>(d).selectedFileId(), zeta);
        return false;
    });
    ASSERT_TRUE(start());
    EXPECT_EQ(window->currentFileId(), zeta);
}

TEST_F(StartupWindowTest, NextStartPreselectsTheFileOpenAtExit) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    t.addFile(ann, QStringLiteral("First"));
    const QString second = t.addFile(ann, QStringLiteral("Second"));
    // With no script the chooser is cancelled and First stays open, so Second can only be
    // remembered through the switch below.
    ASSERT_TRUE(start());

    scripts.push_back([this, second](QDialog& d) {
        static_cast<TfrmFiles&>(d).selectFile(second);
        click(d, "OkBtn");
        return false;
    });
    trigger("btnOpen");
    EXPECT_EQ(title(), QStringLiteral("Ledgerine - Second"));
    // Closing is the exit at which Second is the open file; the next start has to find it in the
    // database or settings, as start() builds a new window.
    window->close();

    scripts.push_back([second](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmFiles&>(d).selectedFileId(), second);
        click(d, "OkBtn");
        return false;
    });
    ASSERT_TRUE(start());
    EXPECT_EQ(window->currentFileId(), second);
    // An expectation inside a script is checked only if the script runs. An empty queue proves
    // that the second start did show the chooser.
    EXPECT_TRUE(scripts.empty());
}

TEST_F(StartupWindowTest, DeletingEveryFileAndCancellingOpensUntitled) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    // First gets a register row of 5 so that it can be told from the new, empty file expected at
    // the end.
    t.addRow(t.addFile(ann, QStringLiteral("First")), row(Money::fromUnits(5)));
    t.addFile(ann, QStringLiteral("Second"));
    ASSERT_TRUE(start());

    // One Yes for each of the two deletions below.
    prompts.answers = {Prompts::Button::Yes, Prompts::Button::Yes};
    scripts.push_back([](QDialog& d) {
        click(d, "btnDelete");
        click(d, "btnDelete");
        // Cancelling does not bring the deleted files back. With none left, the window has to open
        // a new one.
        click(d, "CancelBtn");
        return false;
    });
    trigger("miOpen");
    EXPECT_EQ(title(), QStringLiteral("Ledgerine - Untitled"));
    const auto files = FileStore(t.db()).files(ann);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(window->currentFileId(), files.front().fileId);
    EXPECT_TRUE(window->registerView().rows().empty());
}

TEST_F(StartupWindowTest, NewFileBecomesTheOpenOneAndCancelSavesNothing) {
    const QString ann = t.addUser(QStringLiteral("Ann"));
    const QString first = t.addFile(ann, QStringLiteral("First"));
    ASSERT_TRUE(start());

    trigger("btnNew"); // cancelled by the runner
    EXPECT_EQ(t.count(QStringLiteral("file")), 1);
    EXPECT_EQ(window->currentFileId(), first);

    scripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TfrmFile"));
        // An empty name is accepted, and the title then shows Untitled.
        type(d, "edtFileName", QString());
        click(d, "OkBtn");
        return false;
    });
    trigger("miNew");
    EXPECT_EQ(t.count(QStringLiteral("file")), 2);
    EXPECT_NE(window->currentFileId(), first);
    EXPECT_EQ(title(), QStringLiteral("Ledgerine - Untitled"));
    EXPECT_TRUE(window->timer().isActive());
}

TEST_F(StartupWindowTest, UserSettingsRemovingThePasswordSkipsTheNextLogin) {
    // Added through UserStore so that the password is stored hashed; t.addUser would store "pw" as
    // it stands.
    const QString ann =
        UserStore(t.db()).addUser(QStringLiteral("Ann"), QStringLiteral("pw")).userId;
    t.addFile(ann, QStringLiteral("First"));
    scripts.push_back([](QDialog& d) {
        combo(d, "cboUser")->setCurrentIndex(0);
        type(d, "edtPassword", QStringLiteral("pw"));
        click(d, "OkBtn");
        return false;
    });
    ASSERT_TRUE(start());
    scripts.push_back([](QDialog& d) {
        // Both fields are emptied, since an empty password beside a filled retype counts as a
        // mismatch.
        type(d, "edtPassword", QString());
        type(d, "edtRetype", QString());
        click(d, "OkBtn");
        return false;
    });
    trigger("btnUser");
    EXPECT_TRUE(window->timer().isActive());
    window->close();

    // Drops the names noted during the first start, whose login would otherwise still be in the
    // list.
    shownWindows.clear();
    ASSERT_TRUE(start());
    EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TfrmFiles")});
    EXPECT_EQ(window->currentUserId(), ann);
}

} // namespace
