#pragma once

#include <QString>

// Forcing written files and renames to the disk before the program relies on
// them.
namespace FileSync {

bool syncHandle(int handle);
// Makes the renames inside a folder durable.
bool syncDirectory(const QString& folder);

} // namespace FileSync
