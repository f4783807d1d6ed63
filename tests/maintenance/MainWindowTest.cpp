// The three commands of the main window and the "-r" switch, without a display.
#include "MaintenanceFixture.h"

#include "app/ui/TfrmMain.h"
#include "desktop/ui/DesktopShell.h"
#include "data/RegisterView.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/AutoBackups.h"
#include "maintenance/DatabaseCheck.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/ui/AutoBackupSession.h"
#include "maintenance/ui/TfrmRestoreChoice.h"
#include "transfer/ui/TfrmImport.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>

namespace {

// Records every text shown; questions take the next scripted answer (else the
// first button), file dialogs the next scripted path.
class RecordingPrompts : public Prompts {
public:
    QStringList shown;
    QList<Button> answers;
    // Open and save dialogs draw from this one queue, so a test must append its paths in the order
    // in which the dialogs will open.
    QStringList files;

    void message(const QString& text, Icon, const QString&) override { shown << text; }
    Button ask(const QString& text, const QList<Button>& buttons, Icon, const QString&) override {
        shown << text;
        // An answer is used up by the question that takes it. Later questions fall back to their
        // first button.
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons.isEmpty() ? Button::Ok : buttons.first();
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return next(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return next(); }

private:
    // With no path left the dialog returns an empty string, as a file dialog does when the user
    // cancels it.
    QString next() { return files.isEmpty() ? QString() : files.takeFirst(); }
};

// Runs the real main window with scripted prompts and dialogs. The members depend on those above
// them: `ui` holds the prompts, the modal runner and the settings, and `window` is built from
// `ui`. As `window` is declared after them, it is destroyed before them.
class MaintenanceWindowTest : public MaintenanceFixture {
protected:
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    RecordingPrompts prompts;
    // Each modal window is accepted as it opens, unless a test acts on it.
    std::function<bool(QDialog&)> script = [](QDialog&) { return true; };
    // Looks up `script` each time a window opens, so a test can assign a new script at any point
    // and it applies from the next window on.
    ScriptedModalRunner modal{[this](QDialog& d) { return script(d); }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;

    // The clock the automatic backups are named by; real time when unset.
    QDateTime clock;

    // The order matters. The password must be in the settings and the clock in place before
    // startUp, because the start itself takes the day's first backup. Waiting for the background
    // work lets a test look at the backup folder straight away.
    void start(const CommandLine& commandLine = {}) {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"), password());
        window = DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), dataDir());
        // The lambda reads the member at each call, so a test moves the time just by assigning
        // `clock`. This works only if `clock` was already valid when start ran.
        if (clock.isValid())
            AutoBackupSession::of(*window).setClock([this] { return clock; });
        ASSERT_TRUE(window->startUp(commandLine));
        AutoBackupSession::of(*window).waitForBackground();
    }
    QString autoFolder() const { return QDir(dataDir()).filePath(QStringLiteral("backups")); }
    // "reason yyyyMMdd-HHmm" of each automatic backup, oldest first.
    QStringList autoBackups() const {
        QStringList all;
        // AutoBackups::list gives the newest first, and prepending turns that round: an exit at
        // 18:30 and a daily at 09:00 come out as daily, then exit.
        for (const AutoBackups::Entry& e : AutoBackups::list(autoFolder()))
            all.prepend(e.stamp.reason + u' ' + e.stamp.when.toString(QStringLiteral("yyyyMMdd-HHmm")));
        return all;
    }
    // A missing or disabled action fails the test here, so a command that did nothing is not taken
    // for one that ran. The ASSERTs leave only this helper, not the test.
    void trigger(const char* name) {
        QAction* a = window->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // Counts what the register shows, not what the database holds. After addRows the view needs
    // RefreshRegister before the number changes.
    size_t shownRows() const { return window->registerView().rows().size(); }
};

} // namespace

// The row count tells the states apart: 4 when the backup is taken, 7 before the restore, 4 again
// after it, and 5 once a row is added and the second restore is refused.
TEST_F(MaintenanceWindowTest, BackupThenRestoreBringsBackTheRegister) {
    makeDatabase(4);
    start();
    ASSERT_EQ(shownRows(), 4u);
    const QString fileId = window->currentFileId();

    const QString archive = rootPath(QStringLiteral("mine.001"));
    prompts.files.append(rootPath(QStringLiteral("mine"))); // the default extension is added
    trigger("miBackup");
    EXPECT_TRUE(QFile::exists(archive));
    // Where the archive went and how large it is.
    ASSERT_EQ(prompts.shown.size(), 1) << prompts.shown.join(u'\n').toStdString();
    // Taking the text out of the list also empties it, so the restore's prompts below can be
    // counted from zero.
    EXPECT_EQ(prompts.shown.takeFirst(),
              QStringLiteral("The backup was written to %1 (%2).")
                  .arg(archive, DatabaseBackup::sizeText(QFileInfo(archive).size())));
    // The folder of the archive is remembered with a slash at its end, ready for the next backup.
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("Backup"), {}),
              root_.path() + u'/');
    EXPECT_TRUE(window->timer().isActive());

    addRows(window->database(), 3);
    window->registerView().RefreshRegister();
    ASSERT_EQ(shownRows(), 7u);

    prompts.files.append(archive);
    trigger("miRestore");
    // The question comes first and the result last. No answer is queued, so the question gets its
    // first button, which goes on with the restore.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0], QStringLiteral("Restoring will overwrite your entire database with "
                                               "your backup Database.  Continue?"));
    const QString kept = QDir(dataDir()).filePath(QLatin1String(DatabaseRestore::BeforeRestoreName));
    EXPECT_EQ(prompts.shown[1], QStringLiteral("The data was restored from %1. The database it "
                                               "replaced is kept as %2 until the next restore.")
                                    .arg(archive, kept));
    EXPECT_TRUE(QFile::exists(kept));
    prompts.shown.clear();
    // The restore replaces the database under the open window, which must come back to the same
    // file with its timer running.
    EXPECT_EQ(window->currentFileId(), fileId);
    EXPECT_EQ(shownRows(), 4u);
    EXPECT_TRUE(window->timer().isActive());

    // Answering No changes nothing and asks for no file.
    prompts.answers.append(Prompts::Button::No);
    // The path is queued although no dialog should ask for it. If the restore went on despite the
    // No, it would find this archive and the row added below would be lost, giving 4 rows and not
    // 5.
    prompts.files.append(archive);
    addRows(window->database(), 1);
    trigger("miRestore");
    window->registerView().RefreshRegister();
    EXPECT_EQ(shownRows(), 5u);
}

TEST_F(MaintenanceWindowTest, DamagedArchiveIsReportedAndTheWindowStaysOnItsFile) {
    makeDatabase(2);
    start();
    const QString archive = rootPath(QStringLiteral("bad.001"));
    // The length is passed because the bytes contain zeros. Without it the array would end at the
    // first zero and be empty.
    writeBytes(archive, QByteArray("\0\0\0\0\x10\0\0\0\x01\0\0\0", 12));
    prompts.files.append(archive);
    trigger("miRestore");
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Cannot read archive"));
    EXPECT_EQ(shownRows(), 2u);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MaintenanceWindowTest, RepairFromTheMenuAndAtStart) {
    makeDatabase(6);
    // The second field of the command line asks for the repair at the start, so the kept copy must
    // exist before any menu command is used.
    start({QString(), true});
    const QString copy = QDir(dataDir()).filePath(QLatin1String(DatabaseRepair::BeforeRepairName));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(shownRows(), 6u);
    // Without this the copy left by the start would satisfy the check after the menu repair, even
    // if that repair had kept nothing.
    QFile::remove(copy);

    const QString fileId = window->currentFileId();
    trigger("miRepair");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(window->currentFileId(), fileId);
    EXPECT_EQ(shownRows(), 6u);
    EXPECT_TRUE(window->timer().isActive());
}

// Two kinds of leftovers are set up before the start: a partly written archive in the folder the
// settings name for backups, and an unpacking folder beside the data folder. Both must be gone
// afterwards, with the data untouched.
TEST_F(MaintenanceWindowTest, TheStartRemovesWhatAKilledBackupOrRestoreLeft) {
    makeDatabase(1);
    const QDir backups(rootPath(QStringLiteral("backups")));
    ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
    // Must be written before start, which learns from this setting where to look. This folder lies
    // beside the data folder and is not the one of the automatic backups.
    settings.writeString(QStringLiteral("General"), QStringLiteral("Backup"), backups.path() + u'/');
    writeBytes(backups.filePath(QStringLiteral("20240105_1.001.part")), QByteArray(12, '\0'));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("data.restore-Ab12Cd")));
    writeBytes(rootPath(QStringLiteral("data.restore-Ab12Cd/ledgerine.dat")), "copy");
    start();
    EXPECT_FALSE(QFile::exists(backups.filePath(QStringLiteral("20240105_1.001.part"))));
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("data.restore-Ab12Cd"))));
    EXPECT_EQ(shownRows(), 1u);
}

// Plays seven days from 14 December, each with a start at 09:00 and a close at 18:30. `expected`
// grows along with the folder and ends with seven daily and six exit backups, as nothing is
// changed on the 17th.
TEST_F(MaintenanceWindowTest, AWeekOfDailyUseLeavesADailyAndAnExitBackupOfEachChangedDay) {
    makeDatabase(2);
    QStringList expected;
    for (int day = 0; day < 7; ++day) {
        const QDate date = QDate(2026, 12, 14).addDays(day);
        const QString stamp = date.toString(QStringLiteral("yyyyMMdd"));
        clock = QDateTime(date, QTime(9, 0));
        start();
        expected << QStringLiteral("daily ") + stamp + QStringLiteral("-0900");
        const bool changes = day != 3; // one day only looked at
        if (changes)
            addRows(window->database(), 1);
        // The running window sees the new time at once. Closing it takes the exit backup, and the
        // reset makes room for the next day's window.
        clock = QDateTime(date, QTime(18, 30));
        window->close();
        window.reset();
        if (changes)
            expected << QStringLiteral("exit ") + stamp + QStringLiteral("-1830");
        // A second start the same day takes no second daily backup.
        if (day == 5) {
            clock = QDateTime(date, QTime(20, 0));
            start();
            window->close();
            window.reset();
        }
        // Compared every day, so a failure names the first day that went wrong. On the 19th it
        // also shows that the second session, which changed nothing, left no exit backup at 20:00.
        ASSERT_EQ(autoBackups(), expected) << stamp.toStdString();
    }
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

// The states differ in their rows: 3 in the archive, 6 before the restore, 3 after it, 7 before
// the repair. The bytes are read just before each command and compared with what that command's
// backup unpacks to.
TEST_F(MaintenanceWindowTest, RestoreAndRepairEachLeaveABackupOfTheDataJustBefore) {
    makeDatabase(3);
    const QString archive = rootPath(QStringLiteral("old.001"));
    ASSERT_TRUE(backup(archive));
    addRows(*open(), 2);
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    start();
    addRows(window->database(), 1);
    const QByteArray beforeRestore = bytes(databasePath());

    // Each step gets its own minute, as the names of the backups carry the time only to the
    // minute.
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 5));
    prompts.files.append(archive);
    trigger("miRestore");
    EXPECT_EQ(shownRows(), 3u);
    addRows(window->database(), 4);
    const QByteArray beforeRepair = bytes(databasePath());
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 10));
    trigger("miRepair");
    ASSERT_EQ(autoBackups(), (QStringList{QStringLiteral("daily 20261216-1000"),
                                          QStringLiteral("restore 20261216-1005"),
                                          QStringLiteral("repair 20261216-1010")}));

    // Each restores to a sound database equal to the data when it was taken.
    const QList<AutoBackups::Entry> entries = AutoBackups::list(autoFolder());
    // In the order of the list, newest first: entry 0 is the repair's backup and entry 1 the
    // restore's. The daily one, entry 2, is not compared.
    const QByteArray expected[] = {beforeRepair, beforeRestore};
    for (int i = 0; i < 2; ++i) {
        const QString other = rootPath(QStringLiteral("check%1").arg(i));
        // Unpacks into a folder of its own for each entry, so the window's database is not
        // touched. Only replace puts the unpacked file under the database's name.
        DatabaseRestore r(other, password());
        ASSERT_TRUE(r.unpack(entries[i].path));
        r.replace();
        EXPECT_EQ(DatabaseCheck::problems(Database::filePath(other), password()), QString());
        EXPECT_EQ(bytes(Database::filePath(other)), expected[i]) << i;
    }
}

TEST_F(MaintenanceWindowTest, ADiskFullAtExitLeavesNoArchiveAndIsToldButTheProgramEnds) {
    makeDatabase(2);
    clock = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    start();
    addRows(window->database(), 50);
    // The disk is full for the repair's backup and for the exit's.
    clock = QDateTime(QDate(2026, 12, 16), QTime(21, 0));
    const QString repairName = QDir(autoFolder()).filePath(QStringLiteral("auto-20261216-2100-repair.001"));
    // Every write to /dev/full fails for lack of space. The link stands where the archive is first
    // written, so its name must match the clock and the reason exactly. The folder is there
    // because the start has already taken the daily backup.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ArchiveWriter::temporaryName(repairName)));
    trigger("miRepair");
    const QString first = AutoBackups::failedText(QStringLiteral("repair"), QStringLiteral("Cannot write to archive"));
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("  ") + first);
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(shownRows(), 52u); // the repair went on
    // Cleared so that the empty panel checked after the close proves that the second failure was
    // not shown there.
    window->statusPanel(0)->clear();
    clock = QDateTime(QDate(2026, 12, 16), QTime(22, 15));
    const QString exitName = QDir(autoFolder()).filePath(QStringLiteral("auto-20261216-2215-exit.001"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ArchiveWriter::temporaryName(exitName)));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(exitName));
    // Asks about the link itself. An exists() would follow it to /dev/full.
    EXPECT_FALSE(QFileInfo(ArchiveWriter::temporaryName(exitName)).isSymLink());
    const QString failure = AutoBackups::failedText(QStringLiteral("exit"), QStringLiteral("Cannot write to archive"));
    EXPECT_EQ(window->statusPanel(0)->text(), QString()); // told once a session
    ASSERT_EQ(prompts.shown.size(), 1);
    // The message at the exit names both failures, including the repair's, which until then stood
    // only in the status panel.
    EXPECT_EQ(prompts.shown.last(), AutoBackupSession::exitText({first, failure}));
    EXPECT_EQ(autoBackups(), QStringList{QStringLiteral("daily 20261216-0900")});
}

TEST_F(MaintenanceWindowTest, RestoreOffersTheAutomaticBackupsBesideAFile) {
    makeDatabase(3);
    clock = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    start(); // the day's first backup
    addRows(window->database(), 2);
    window->registerView().RefreshRegister();
    ASSERT_EQ(shownRows(), 5u);

    QStringList offered;
    // Runs for every modal window. For the restore choice it notes each offered row as its four
    // cells joined by bars, then picks the first row and presses OK. Other windows are just
    // accepted.
    script = [&](QDialog& d) {
        auto* choice = qobject_cast<TfrmRestoreChoice*>(&d);
        if (!choice)
            return true; // the windows of the start that follows
        for (int i = 0; i < choice->lstBackups->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << choice->lstBackups->topLevelItem(i)->text(c);
            offered << cells.join(u'|');
        }
        choice->lstBackups->setCurrentItem(choice->lstBackups->topLevelItem(0));
        choice->btnOk->click();
        return true;
    };
    clock = QDateTime(QDate(2026, 12, 16), QTime(11, 0));
    trigger("miRestore");
    // Only the daily backup is offered: the one this restore may take for itself is not in the
    // list the user chooses from.
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].startsWith(QStringLiteral("2026-12-16|09:00|daily|"))) << offered[0].toStdString();
    // The daily backup was taken at the start, before the two rows were added, so 5 rows go back
    // to 3.
    EXPECT_EQ(shownRows(), 3u);
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath(QLatin1String(DatabaseRestore::BeforeRestoreName))));
    EXPECT_TRUE(prompts.shown.last().contains(QStringLiteral("The data was restored from")));

    // "Choose a file..." goes on to the file dialog; Cancel restores nothing.
    offered.clear();
    script = [&](QDialog& d) {
        if (auto* choice = qobject_cast<TfrmRestoreChoice*>(&d))
            choice->btnChooseFile->click();
        return true;
    };
    trigger("miRestore"); // no file chosen
    EXPECT_EQ(shownRows(), 3u);
    // Refuses every window, as Cancel would. The path queued next must still be there at the end,
    // which shows that no file dialog took it.
    script = [](QDialog&) { return false; };
    prompts.files.append(rootPath(QStringLiteral("never.001")));
    trigger("miRestore");
    EXPECT_EQ(prompts.files.size(), 1); // the file dialog was not shown
}

// The limit is set to 2 rows. The file with three transactions is above it and gets a backup
// first, the one with two is not, so the rows go from 2 to 5 to 7 with a single import backup.
TEST_F(MaintenanceWindowTest, ALargeImportAndSaveTransactionsAsEachLeaveABackupTakenJustBefore) {
    makeDatabase(2);
    settings.writeInteger(QStringLiteral("AutoBackup"), QStringLiteral("ImportRows"), 2);
    clock = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    start();
    // Sets a script that walks through the import window by its own buttons. The path is captured
    // by value because the script runs long after this call has returned.
    auto importing = [this](const QString& qif) {
        script = [qif](QDialog& d) {
            if (auto* w = qobject_cast<TfrmImport*>(&d)) {
                w->setPath(qif);
                w->btnNext->click();
                w->btnFinish->click();
            }
            return true;
        };
    };
    const QString three = rootPath(QStringLiteral("three.qif"));
    writeBytes(three, "!Type:Bank\nD01/05/2024\nT-1.00\nPOne\n^\nD01/06/2024\nT-2.00\nPTwo\n^\n"
                      "D01/07/2024\nT-3.00\nPThree\n^\n");
    const QString two = rootPath(QStringLiteral("two.qif"));
    writeBytes(two, "!Type:Bank\nD02/05/2024\nT-4.00\nPFour\n^\nD02/06/2024\nT-5.00\nPFive\n^\n");

    const QByteArray beforeImport = bytes(databasePath());
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    importing(three);
    trigger("miImportWizard");
    EXPECT_EQ(shownRows(), 5u);
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 5));
    importing(two); // not more than the set number: no backup
    trigger("miImportWizard");
    EXPECT_EQ(shownRows(), 7u);
    ASSERT_EQ(autoBackups(), (QStringList{QStringLiteral("daily 20261216-0900"),
                                          QStringLiteral("import 20261216-1000")}));
    const QString other = rootPath(QStringLiteral("check"));
    DatabaseRestore r(other, password());
    // The newest entry is the import's backup from 10:00, as the second import left none. It must
    // hold the data as it was before the first import.
    ASSERT_TRUE(r.unpack(AutoBackups::list(autoFolder()).first().path));
    r.replace();
    EXPECT_EQ(bytes(Database::filePath(other)), beforeImport);

    // Finds the name field and the OK button by their object names, so the script needs no dialog
    // type. A window without them is accepted as it is.
    script = [](QDialog& d) {
        if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtFileName")))
            name->setText(QStringLiteral("Copy"));
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("OkBtn")))
            ok->click();
        return true;
    };
    clock = QDateTime(QDate(2026, 12, 16), QTime(10, 30));
    trigger("miSaveAs");
    // autoBackups puts the oldest first, so last() is the backup just taken.
    EXPECT_EQ(autoBackups().last(), QStringLiteral("saveas 20261216-1030"));
}

TEST_F(MaintenanceWindowTest, AllThreeNumbersAtZeroTurnAutomaticBackupsOff) {
    makeDatabase(2);
    for (const char* key : {"KeepDays", "KeepWeeks", "KeepMonths"})
        settings.writeInteger(QStringLiteral("AutoBackup"), QString::fromLatin1(key), 0);
    start();
    // A changed row gives the close below a reason for an exit backup, since a session without
    // changes leaves none anyway.
    addRows(window->database(), 1);
    prompts.files.append(rootPath(QStringLiteral("none.001")));
    trigger("miRepair");
    window->close();
    // Start, repair and close have each had their chance to take a backup, and not even the folder
    // was created.
    EXPECT_FALSE(QFile::exists(autoFolder()));
}
