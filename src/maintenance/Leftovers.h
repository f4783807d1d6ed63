#pragma once

#include <QString>

// What a backup or restore that was killed leaves behind: unfinished archive
// volumes ("NAME.001.part") and the restore's work folder beside the data
// directory, which holds a whole copy of the data. A run marks its own files as
// in use with an exclusive lock that the system drops when the process ends, so
// another copy of the program never removes the files of a run still going on.
namespace Leftovers {

// Marks a file or folder as in use for as long as the object lives.
class InUse {
public:
    explicit InUse(const QString& path);
    ~InUse();
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
    int fd_ = -1;
};

// Takes the lock on an open file: the file is in use until it is closed.
void markInUse(int handle);
// Whether a run still holds the lock on path.
bool inUse(const QString& path);

// Removes the unfinished volumes in folder that no run holds. Only names of
// the form NAME.NNN.part that begin as an archive volume does are taken, so a
// user's own ".part" files stay.
void removeArchiveParts(const QString& folder);

// The work folder of a restore of dataDirectory: where it is made and the
// pattern of its name, beside the data directory or inside it.
QString restoreFolderTemplate(const QString& dataDirectory, bool inside);
// Removes the work folders of restores of dataDirectory that no run holds.
void removeRestoreFolders(const QString& dataDirectory);

} // namespace Leftovers
