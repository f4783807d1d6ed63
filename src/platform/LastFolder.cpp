/*
 * Stores the folder of a chosen file under a caller's key, and gives it back only while it still
 * is a directory on disk.
 */
#include "platform/LastFolder.h"

#include "platform/IniError.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace {

const QString kLastFolderGroup = QStringLiteral("General");

} // namespace

namespace LastFolder {

QString read(const IniFile& settings, const QString& key, const QString& fallback) {
    const QString folder = settings.readString(kLastFolderGroup, key, QString());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QString remember(IniFile& settings, const QString& key, const QString& chosenFile) {
    try {
        // absolutePath drops the file name and resolves a relative path against the current
        // directory.
        settings.writeString(kLastFolderGroup, key, QFileInfo(chosenFile).absolutePath());
    } catch (const IniError& e) {
        return e.message();
    }
    return {};
}

} // namespace LastFolder
