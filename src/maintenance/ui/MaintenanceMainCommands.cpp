/*
 * Connects the menu commands and the start and exit hooks to the classes that back up, restore and
 * repair the database. The menu handlers pause the timer, work behind a progress window and turn
 * exceptions into messages. Restore and repair share an order: an automatic backup while the
 * database is still open, then closing the connection, changing the files and opening again
 * whether or not the change succeeded. repairAtStart() runs before the window has a connection, so
 * its backup opens one of its own.
 */
#include "maintenance/ui/MaintenanceMainCommands.h"

#include "app/AppPaths.h"
#include "app/DueTimer.h"
#include "platform/ui/MainWindowHost.h"
#include "data/DataStore.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/AutoBackups.h"
#include "maintenance/Leftovers.h"
#include "maintenance/ui/AutoBackupSession.h"
#include "maintenance/ui/TfrmRestoreChoice.h"
#include "platform/IniError.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "transfer/ui/TfrmProgress.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace MaintenanceMainCommands {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kBackupKey = QStringLiteral("Backup");

// The folder of the last backup chosen by hand, or the documents folder until one has been stored
// by miBackupClick().
QString backupFolder(MainWindowHost& main) {
    return main.ui().settings.readString(kGeneral, kBackupKey, main.paths().documentsDir);
}

QString password(MainWindowHost& main) { return DataStore::tablePassword(main.ui().settings); }

// The volume question; the progress window steps aside while it is asked.
bool askVolume(MainWindowHost& main, TfrmProgress& progress, int volume) {
    progress.hide();
    const bool ok = main.ui().prompts.ask(ArchiveFormat::insertDiskText(volume),
                                          {Prompts::Button::Ok, Prompts::Button::Cancel},
                                          Prompts::Icon::Information) == Prompts::Button::Ok;
    progress.show();
    return ok;
}

bool showShare(TfrmProgress& progress, qint64 done, qint64 total) {
    // 3 of 7 gives 300 / 7 = 42, rounded down. A total of 0 shows 100 and avoids the division.
    const int percent = total > 0 ? static_cast<int>(qMin<qint64>(100, done * 100 / total)) : 100;
    progress.showProgress(percent, QString::number(percent) + u'%');
    return true;
}

// Qt stacks override cursors, so each set needs exactly one restore. The destructor sees to it on
// early returns and exceptions, and a copy would restore once too often.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs the repair with its progress window; false when it failed (shown).
bool runRepair(MainWindowHost& main) {
    TfrmProgress progress(main.window());
    progress.show();
    try {
        DatabaseRepair::run(main.dataDirectory(), password(main), [&progress](int percent) {
            progress.showProgress(percent, DatabaseRepair::statusText(percent));
        });
    } catch (const DatabaseRepair::Failed& e) {
        // Closed before the message so that the progress window does not stay up while the user
        // reads it.
        progress.close();
        main.ui().prompts.error(e.message());
        return false;
    } catch (const EngineError& e) {
        progress.close();
        main.ui().prompts.error(e.message());
        return false;
    }
    progress.close();
    return true;
}

} // namespace

void bind(MainWindowHost& main) {
    const std::pair<const char*, const char*> hints[] = {
        {"miBackup", "Backup Database to Compressed File"},
        {"miRestore", "Restore Database from Compressed Backup File"},
        {"miRepair", "Repair Database Files"},
    };
    for (const auto& [name, hint] : hints)
        if (QAction* a = main.action(QString::fromLatin1(name)))
            Hint::set(a, QString::fromLatin1(hint));
    // The handlers keep a reference to main, which therefore has to outlive the commands bound
    // here.
    main.bindCommand({QStringLiteral("miBackup")}, [&main] { miBackupClick(main); });
    main.bindCommand({QStringLiteral("miRestore")}, [&main] { miRestoreClick(main); });
    main.bindCommand({QStringLiteral("miRepair")}, [&main] { miRepairClick(main); });
}

void miBackupClick(MainWindowHost& main) {
    // Lives until the handler returns, so the pause covers the dialogs as well as the backup
    // itself.
    TimerPause pause(main.timer());
    Prompts& prompts = main.ui().prompts;
    const QString proposed =
        DatabaseBackup::proposedName(backupFolder(main), QDate::currentDate());
    const QString chosen = DatabaseBackup::withDefaultExtension(prompts.saveFileName(
        QStringLiteral("Backup Ledgerine Data To File"), QStringLiteral("Backup files (*.001)"),
        proposed));
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    if (!target.absoluteDir().exists()) {
        prompts.error(QStringLiteral("The folder %1 does not exist.")
                          .arg(QDir::toNativeSeparators(target.absolutePath())));
        return;
    }
    // Stays empty when the run throws, and the closing message is then left out.
    QStringList volumes;
    {
        TfrmProgress progress(main.window());
        progress.show();
        try {
            volumes = DatabaseBackup::run(
                main.database(), target.absoluteFilePath(), DatabaseBackup::freeSpace(chosen),
                [&](int volume) { return askVolume(main, progress, volume); },
                [&](qint64 done, qint64 total) { return showShare(progress, done, total); });
        } catch (const ArchiveError& e) {
            progress.close();
            prompts.error(e.message());
        } catch (const EngineError& e) {
            progress.close();
            prompts.error(e.message());
        }
    }
    try {
        // Runs even after a failed backup, so the next dialog starts in the folder chosen now. The
        // path is stored with a separator at its end, as in "/srv/copies/". A failure to store it
        // is shown but does not hold back the message about the volumes.
        main.ui().settings.writeString(kGeneral, kBackupKey,
                                       QDir::toNativeSeparators(target.absolutePath() + u'/'));
    } catch (const IniError& e) {
        prompts.error(e.message());
    }
    if (!volumes.isEmpty())
        prompts.message(DatabaseBackup::doneText(volumes));
}

void miRestoreClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    Prompts& prompts = main.ui().prompts;
    if (!prompts.confirm(DatabaseRestore::confirmText()))
        return;
    // The automatic backups first, beside the choice of a file.
    QString archive;
    const QList<AutoBackups::Entry> automatic =
        AutoBackups::list(AutoBackups::read(main.ui().settings, main.dataDirectory()).folder);
    if (!automatic.isEmpty()) {
        TfrmRestoreChoice choice(automatic, main.window());
        if (main.ui().modal.run(choice) != QDialog::Accepted)
            return;
        archive = choice.chosenArchive();
    }
    // Empty when there are no automatic backups, or when the choice was accepted without naming
    // one; in both cases the user picks a file.
    if (archive.isEmpty())
        archive = prompts.openFileName(QStringLiteral("Restore Database From File"),
                                       QStringLiteral("Backup files (*.001);;Backup files (*.bak)"),
                                       backupFolder(main));
    if (archive.isEmpty())
        return;

    // Everything is read and checked before anything of the data directory
    // changes; until then the window stays as it is.
    DatabaseRestore restore(main.dataDirectory(), password(main));
    {
        TfrmProgress progress(main.window());
        progress.show();
        // Both callbacks refer to the progress window, which ends with this block while the
        // restore object keeps them. That holds because replace() calls neither; another unpack()
        // after the block would need new ones.
        restore.setVolumePrompt([&](int volume, const QString&) {
            return askVolume(main, progress, volume);
        });
        restore.setProgress(
            [&](qint64 done, qint64 total) { return showShare(progress, done, total); });
        try {
            // The user stopped it, so there is nothing to report.
            if (!restore.unpack(archive))
                return;
        } catch (const ArchiveError& e) {
            progress.close();
            prompts.error(e.message());
            return;
        }
    }
    // The data as it is now, whatever the archive holds.
    AutoBackupSession::of(main).takeNow(AutoBackups::Reason::Restore);
    main.window()->hide();
    // A connection left open would go on using the replaced file instead of the restored one.
    main.closeDatabase();
    QString done;
    try {
        restore.replace();
        // Set only when replace() succeeded. After a failure it stays empty, yet the start-up
        // below still runs, because the database has been closed and has to be opened again.
        done = DatabaseRestore::restoredText(archive, restore.keptDatabase());
    } catch (const ArchiveError& e) {
        prompts.error(e.message());
    }
    // The start-up again: connection, upgrades, login, file choice.
    try {
        if (!main.restartOpeningSequence()) {
            main.window()->close();
            return;
        }
        main.window()->show();
    } catch (const EngineError& e) {
        prompts.error(e.message());
        main.window()->close();
        return;
    }
    // Held back until the window is shown again, so the message does not appear over a hidden
    // window.
    if (!done.isEmpty())
        prompts.message(done);
}

void miRepairClick(MainWindowHost& main) {
    WaitCursor wait;
    TimerPause pause(main.timer());
    // Needs the open connection, so it comes before closeDatabase(). The repair goes on even when
    // this backup fails.
    AutoBackupSession::of(main).takeNow(AutoBackups::Reason::Repair);
    main.closeDatabase();
    // The result is not needed: the database was closed above and has to be reopened after a
    // failed repair too.
    runRepair(main);
    // The remembered user and file again, over the rebuilt register view. A
    // database that no longer opens ends the program, as at start-up.
    try {
        main.reopenDatabase();
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
        main.window()->close();
    }
}

void repairAtStart(MainWindowHost& main) {
    // A first start has nothing to repair yet.
    if (!QFileInfo::exists(Database::filePath(main.dataDirectory())))
        return;
    WaitCursor wait;
    // The last argument makes takeNow() open the database itself, as main has no connection at
    // this point.
    AutoBackupSession::of(main).takeNow(AutoBackups::Reason::Repair, true);
    runRepair(main);
}

void afterStart(MainWindowHost& main) {
    // Both sweeps pass over files and folders that another running copy has locked. The daily
    // backup is started last and works on its own thread, so the window does not wait for it to
    // finish.
    Leftovers::removeRestoreFolders(main.dataDirectory());
    Leftovers::removeArchiveParts(backupFolder(main));
    AutoBackupSession::of(main).startDaily();
}

void beforeExit(MainWindowHost& main) { AutoBackupSession::of(main).atExit(); }

} // namespace MaintenanceMainCommands
