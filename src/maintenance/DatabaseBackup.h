#pragma once

#include "maintenance/ArchiveWriter.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// Backing up the data directory into one archive.
namespace DatabaseBackup {

// folder + "yyyymmdd_N.001" with the lowest N from 1 whose file does not exist.
QString proposedName(const QString& folder, const QDate& today);

// The chosen name with the default extension ".001" when it has none.
QString withDefaultExtension(const QString& fileName);

// Free bytes of the file system that holds path's folder; 0 when unknown
// (no limit).
qint64 freeSpace(const QString& path);

// The files taken: every file of the data directory matching "*.dat", "*.idx"
// and "*.blb", in that order of patterns and in directory order within one,
// each once; never the archive itself (any of its volumes).
QStringList filesToBackUp(const QString& dataDirectory, const QString& archive);

// Writes the archive of db's data directory. The database's bytes are read
// under its write lock (BEGIN IMMEDIATE), through the engine's own file
// handle, so the copy is consistent even while another copy of the program
// uses the same directory. Returns the volumes written, first volume first;
// none when the user stopped it. Throws ArchiveError or EngineError.
QStringList run(const Database& db, const QString& archive, qint64 maxVolumeSize,
         const ArchiveWriter::VolumePrompt& volumePrompt, const ArchiveWriter::Progress& progress);

// The text shown after a backup: where it was written and its size.
QString doneText(const QStringList& volumes);

// A size in bytes for people: "512 bytes", "1.5 KB", "12.3 MB".
QString sizeText(qint64 bytes);

} // namespace DatabaseBackup
