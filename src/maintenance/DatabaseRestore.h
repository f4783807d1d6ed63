#pragma once

#include "maintenance/ArchiveReader.h"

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
//   replace() then puts the files in place; the previous database is kept as
//             "ledgerine.dat.before-restore" until its replacement is in place.
// The temporary folder goes with the object.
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
    // Throws ArchiveError when a file cannot be put in place; the database is
    // then the previous one.
    void replace();

    // The question asked before a restore (two spaces before "Continue").
    static QString confirmText() {
        return QStringLiteral("Restoring will overwrite your entire database with your backup "
                              "Database.  Continue?");
    }

    static constexpr const char* BeforeRestoreName = "ledgerine.dat.before-restore";

    // The name a stored name is written under: its part after the last "/" or
    // "\". Empty when that cannot be a file of the data directory ("", ".",
    // "..", or the engine's journal files).
    static QString bareName(const QString& storedName);
    // The text shown when an archive holds a name that cannot be restored.
    static QString refusedNameText(const QString& storedName);
    static QString noDatabaseText();

private:
    QString dataDir_;
    QString password_;
    ArchiveReader::VolumePrompt volumePrompt_;
    ArchiveReader::Progress progress_;
    std::unique_ptr<QTemporaryDir> work_;
    QStringList files_;
};
