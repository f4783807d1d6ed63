// backup OUT.001 [--volume-size BYTES]: the data directory into an archive.
// backup --auto: an automatic backup, for a scheduled job.
// backups list | backups prune: the automatic backups, newest first, numbered.
// restore IN.001 [--yes]: the data directory from an archive, checked first.
// restore --auto N [--yes]: the same from automatic backup N of that list.
// restore --undo [--yes]: the database that the last restore replaced, back.
// repair: rebuilds the database and adds missing columns.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "data/DataStore.h"
#include "engine/EngineError.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/AutoBackups.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseRestore.h"

#include <QDateTime>
#include <QFileInfo>
#include <iostream>
#include <string>

namespace {

// Backs up, restores and repairs the database, and lists or prunes its automatic backups. Commands
// that replace the database file drop the open connection in c.db first, because the file changes
// underneath it; restoring an archive and repairing also try an automatic backup before that. The
// numbers printed by "backups list" are the ones "restore --auto" takes, since both read the same
// folder through autoSettings. Archive and repair failures become the command's error message,
// except in the automatic backup beforehand, where the command goes on.
const QString kBackupUsage = QStringLiteral("backup OUT.001 [--volume-size BYTES] | backup --auto");
const QString kRestoreUsage =
    QStringLiteral("restore IN.001 [--yes] | restore --auto N [--yes] | restore --undo [--yes]");
const QString kBackupsUsage = QStringLiteral("backups list | backups prune");

AutoBackups::Settings autoSettings(CliContext& c) { return AutoBackups::read(c.settings, c.dataDir); }

// An automatic backup before a command that replaces data. A failure is told
// on standard error and the command goes on, as in the desktop program.
void autoBackupBefore(CliContext& c, const QString& reason) {
    const AutoBackups::Settings settings = autoSettings(c);
    // With the policy off or no database to save there is nothing to do, and the caller goes on
    // without a message. The existence test comes first because c.database() would make a new
    // database.
    if (!settings.policy.enabled() || !Database::exists(c.dataDir))
        return;
    try {
        // c.database() is called inside the try, so an engine error on opening is also reported
        // without stopping the caller. This matters for a repair, whose database may be damaged.
        AutoBackups::write(c.database(), settings, reason, QDateTime::currentDateTime());
    } catch (const ArchiveError& e) {
        c.err << AutoBackups::failedText(reason, e.message()) << Qt::endl;
    } catch (const EngineError& e) {
        c.err << AutoBackups::failedText(reason, e.message()) << Qt::endl;
    }
}

int noDatabase(CliContext& c) {
    return c.fail(QStringLiteral("There is no database in %1.").arg(c.dataDir));
}

// Both forms insist on an existing database before c.database() is called; otherwise a mistyped
// data directory would gain a new, empty database and a backup of it.
int backup(CliContext& c, const QStringList& args) {
    QString archive;
    qint64 volumeSize = 0;
    // The whole argument list must equal this one word. In any other mix, "--auto" reaches the
    // loop below and is refused as an unknown option.
    if (args == QStringList{QStringLiteral("--auto")}) {
        if (!Database::exists(c.dataDir))
            return noDatabase(c);
        if (!requireUser(c))
            return CliFailed;
        try {
            const QString written = AutoBackups::write(c.database(), autoSettings(c),
                                                       AutoBackups::Reason::Scheduled,
                                                       QDateTime::currentDateTime());
            c.out << DatabaseBackup::doneText({written}) << Qt::endl;
        } catch (const ArchiveError& e) {
            return c.fail(e.message());
        }
        return CliOk;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--volume-size") && i + 1 < args.size()) {
            bool ok = false;
            volumeSize = args[++i].toLongLong(&ok);
            // Zero is accepted and equals the default of giving no size; negative numbers and text
            // that does not read as a whole number are refused.
            if (!ok || volumeSize < 0) {
                c.err << "not a size in bytes: " << args[i] << Qt::endl;
                return CliUsage;
            }
        } else if (a.startsWith(QLatin1String("--")) || !archive.isEmpty()) {
            return c.usage(kBackupUsage);
        } else {
            archive = a;
        }
    }
    if (archive.isEmpty())
        return c.usage(kBackupUsage);
    if (!Database::exists(c.dataDir))
        return noDatabase(c);
    if (!requireUser(c))
        return CliFailed;
    // The default extension is added first, then the path is made absolute, so the messages do not
    // depend on the current directory.
    archive = QFileInfo(DatabaseBackup::withDefaultExtension(archive)).absoluteFilePath();
    QStringList volumes;
    try {
        // Further volumes go beside the first one without asking.
        volumes = DatabaseBackup::run(c.database(), archive, volumeSize, {}, {});
    } catch (const ArchiveError& e) {
        return c.fail(e.message());
    }
    // An empty list means that no volume came out of the run, so the command fails even though
    // nothing was thrown.
    if (volumes.isEmpty())
        return CliFailed;
    c.out << DatabaseBackup::doneText(volumes) << Qt::endl;
    return CliOk;
}

// Input that is not a terminal fails at once with a hint at --yes, so a script does not hang. At
// the prompt, "y", "Y" and "yes" agree; end of input counts as no.
bool confirmRestore(CliContext& c) {
    if (!stdinIsTerminal()) {
        c.fail(DatabaseRestore::confirmText() + QStringLiteral(" (give --yes)"));
        return false;
    }
    c.err << DatabaseRestore::confirmText() << " [y/N] ";
    c.err.flush();
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

// Settles on one source, asks for consent, and then either undoes the last restore or unpacks and
// replaces. The data directory's database is left alone until the consent is given.
int restore(CliContext& c, const QStringList& args) {
    QString archive;
    bool yes = false;
    bool undo = false;
    int autoNumber = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if (a == QLatin1String("--undo")) {
            undo = true;
        } else if (a == QLatin1String("--auto") && i + 1 < args.size()) {
            bool ok = false;
            autoNumber = args[++i].toInt(&ok);
            // Numbers start at 1, which lets 0 stand for "not given" in the checks below.
            if (!ok || autoNumber < 1)
                return c.usage(kRestoreUsage);
        } else if (a.startsWith(QLatin1String("--")) || !archive.isEmpty()) {
            return c.usage(kRestoreUsage);
        } else {
            archive = a;
        }
    }
    // Counts the sources named. "IN.001 --undo" gives 1 + 1 + 0 = 2 and no source gives 0; both
    // print the usage, as exactly one is wanted.
    if (int(!archive.isEmpty()) + int(undo) + int(autoNumber > 0) != 1)
        return c.usage(kRestoreUsage);
    if (autoNumber > 0) {
        const QList<AutoBackups::Entry> entries = AutoBackups::list(autoSettings(c).folder);
        if (autoNumber > entries.size())
            return c.fail(QStringLiteral("There is no automatic backup %1; \"backups list\" shows "
                                         "them.")
                              .arg(autoNumber));
        // The list is numbered from 1 and the array from 0, so --auto 1 takes entries[0]. The path
        // is fixed here, before the automatic backup further down adds an entry that could shift
        // the numbers.
        archive = entries[autoNumber - 1].path;
    }
    // The login is required only where a database exists, so an archive can also be restored into
    // a directory that has none.
    if (Database::exists(c.dataDir) && !requireUser(c))
        return CliFailed;
    if (!yes && !confirmRestore(c))
        return CliFailed;
    DatabaseRestore restorer(c.dataDir, DataStore::tablePassword(c.settings));
    // Called for a volume of the archive; true means go on and false means stop. A volume already
    // in place needs no question, and without a terminal a missing one is an error.
    restorer.setVolumePrompt([&c](int volume, const QString& path) {
        if (QFileInfo::exists(path))
            return true;
        if (!stdinIsTerminal()) {
            c.err << "The volume " << path << " is missing." << Qt::endl;
            return false;
        }
        c.err << ArchiveFormat::insertDiskText(volume) << ' ';
        c.err.flush();
        std::string line;
        // Any line, even an empty one, counts as "disk inserted"; end of input gives false. The
        // path is not looked at again here.
        return static_cast<bool>(std::getline(std::cin, line));
    });
    try {
        if (undo) {
            // The connection must be closed before undo() puts the kept database back in its
            // place.
            c.db.reset();
            restorer.undo();
        } else {
            // Unpacking comes before the connection is dropped or the database replaced, so an
            // archive that cannot be read, or a stop at a volume prompt, leaves the current
            // database in use.
            if (!restorer.unpack(QFileInfo(archive).absoluteFilePath()))
                return c.fail(QStringLiteral("The restore was stopped; nothing was restored."));
            // After the archive is read: the rotation may then remove it.
            autoBackupBefore(c, AutoBackups::Reason::Restore);
            c.db.reset(); // the restore replaces the file under this connection
            restorer.replace();
        }
    } catch (const ArchiveError& e) {
        return c.fail(e.message());
    }
    c.database(); // brings a database of an earlier version up to date
    c.out << (undo ? DatabaseRestore::undoneText(restorer.keptDatabase())
                   : DatabaseRestore::restoredText(QFileInfo(archive).absoluteFilePath(),
                                                   restorer.keptDatabase()))
          << Qt::endl;
    return CliOk;
}

int backups(CliContext& c, const QStringList& args) {
    if (args.size() != 1)
        return c.usage(kBackupsUsage);
    const AutoBackups::Settings settings = autoSettings(c);
    if (args[0] == QLatin1String("list")) {
        int n = 0;
        // The number is a place in the list and not a stored id, so it can change once a backup is
        // added or pruned.
        for (const AutoBackups::Entry& e : AutoBackups::list(settings.folder))
            c.out << ++n << "  " << AutoBackups::describe(e) << Qt::endl;
        return CliOk;
    }
    if (args[0] == QLatin1String("prune")) {
        // Switched off, nothing is removed: the policy no longer speaks for them.
        if (!settings.policy.enabled())
            return c.fail(QStringLiteral("Automatic backups are turned off; nothing was removed."));
        const QStringList removed =
            AutoBackups::prune(settings.folder, settings.policy, QDateTime::currentDateTime());
        for (const QString& path : removed)
            c.out << "Removed: " << path << Qt::endl;
        // Listed again after the pruning, so the count covers what is still in the folder.
        c.out << "Automatic backups kept: " << AutoBackups::list(settings.folder).size() << Qt::endl;
        return CliOk;
    }
    return c.usage(kBackupsUsage);
}

// The order matters: the automatic backup needs the connection, and the repair needs it closed. A
// failed backup does not stop the repair.
int repair(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(QStringLiteral("repair"));
    if (!Database::exists(c.dataDir))
        return noDatabase(c);
    autoBackupBefore(c, AutoBackups::Reason::Repair);
    c.db.reset(); // the repair replaces the file under this connection
    try {
        const DatabaseRepair::Result r =
            DatabaseRepair::run(c.dataDir, DataStore::tablePassword(c.settings), {});
        // Printed only after the repair has succeeded; it tells what was wrong before, and an
        // empty text means there was nothing to report.
        if (!r.problemBefore.isEmpty())
            c.out << "The integrity check found: " << r.problemBefore << Qt::endl;
    } catch (const DatabaseRepair::Failed& e) {
        return c.fail(e.message());
    }
    c.out << "Database repaired: " << Database::filePath(c.dataDir) << Qt::endl;
    return CliOk;
}

// The registrations copy the usage texts while the program starts, so they must stay below those
// constants: objects in one source file are set up from top to bottom.
const CliRegistration regBackup(QStringLiteral("backup"),
                                {kBackupUsage + QStringLiteral("  back up the database"), backup});
const CliRegistration regRestore(QStringLiteral("restore"),
                                 {kRestoreUsage + QStringLiteral("  restore the database"), restore});
const CliRegistration regBackups(QStringLiteral("backups"),
                                 {kBackupsUsage + QStringLiteral("  the automatic backups"), backups});
const CliRegistration regRepair(QStringLiteral("repair"),
                                {QStringLiteral("repair                repair the database"), repair});

} // namespace
