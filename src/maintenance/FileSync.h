#pragma once

#include <QString>

// Forcing written files and renames to the disk before the program relies on
// them.
namespace FileSync {

bool syncHandle(int handle);

// Which file a name or handle stands for: device and file number. A file
// put in another's place, or found on another disk, has another identity.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity&) const = default;
};
Identity identity(int handle);
// None (zero) when there is no such file.
Identity identity(const QString& path);
// Makes the renames inside a folder durable.
bool syncDirectory(const QString& folder);

// Puts `from` in the place of `to` in one rename, keeping the previous file
// of that name as `keep` (a second name for it, or a copy where the file
// system has no second names). The name `to` never goes missing, so a program
// stopped at any moment leaves either file under it. False when nothing was
// replaced; `keep` is then removed.
bool replaceKeepingOld(const QString& from, const QString& to, const QString& keep);

} // namespace FileSync
