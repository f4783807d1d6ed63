#pragma once

#include "maintenance/ArchiveReader.h"
#include "maintenance/Leftovers.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Restoring the data directory from an archive, in two steps so that nothing
// in the data directory changes until the whole archive has been read and
// checked:
//   unpack()  reads every file into a temporary folder beside the data
//             directory, checking every block and zlib stream, and checks that
//             the database opens with the table password and passes the
//             engine's integrity check;
//   replace() then puts the files in place, the database last and in one
//             rename, under the database's lock; the previous database is kept
//             as "ledgerine.dat.before-restore" until the next restore.
// undo() puts that kept database back the same way. The temporary folder goes
// with the object; one that a killed restore left is removed by the next one.
class DatabaseRestore {
public:
    DatabaseRestore(QString dataDirectory, QString password);
    ~DatabaseRestore();
    DatabaseRestore(const DatabaseRestore&) = delete;
    DatabaseRestore& operator=(const DatabaseRestore&) = delete;

    void setVolumePrompt(ArchiveReader::VolumePrompt prompt) { volumePrompt_ = std::move(prompt); }
    void setProgress(ArchiveReader::Progress progress) { progress_ = std::move(progress); }

    // False when the user stopped it; throws ArchiveError with the reason.
    bool unpack(const QString& archive);
    // The bare names unpacked, in archive order.
    const QStringList& files() const { return files_; }
    // Throws ArchiveError when a file cannot be put in place or another copy
    // of the program holds the database; the database is then the previous
    // one.
    void replace();
    // The previous database, kept by the last replace() or undo(); empty when
    // there was none.
    QString keptDatabase() const { return kept_; }

    // Puts the database kept by the last restore back in place with the same
    // checks, keeping the one it replaces under the same name (so a second
    // undo takes the restore again). Throws ArchiveError; the database is then
    // the one it was.
    void undo();

    // How long replace() waits for another program's write to end, in ms.
    void setLockWait(int ms) { lockWaitMs_ = ms; }

    // The texts shown after a restore and after its undo.
    static QString restoredText(const QString& archive, const QString& kept);
    static QString undoneText(const QString& kept);

    // The question asked before a restore (two spaces before "Continue").
    static QString confirmText() {
        return QStringLiteral("Restoring will overwrite your entire database with your backup "
                              "Database.  Continue?");
    }

    static constexpr const char* BeforeRestoreName = "ledgerine.dat.before-restore";

    // The name a stored name is written under: its part after the last "/" or
    // "\". Empty unless it is a name the backup takes: "*.dat", "*.idx" or
    // "*.blb", not hidden. Anything else (the engine's journals, the kept
    // copies of a restore or repair, dotfiles) could replace a file the program
    // relies on.
    static QString bareName(const QString& storedName);
    // The text shown when an archive holds a name that cannot be restored.
    static QString refusedNameText(const QString& storedName);
    static QString noDatabaseText();
    static QString lockedText();
    static QString nothingKeptText(const QString& dataDirectory);

private:
    QString dataDir_;
    QString password_;
    ArchiveReader::VolumePrompt volumePrompt_;
    ArchiveReader::Progress progress_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<Leftovers::InUse> workInUse_;
    QStringList files_;
    QString kept_;
    int lockWaitMs_;

    void makeWorkFolder();
};
