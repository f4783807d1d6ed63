/*
 * Works out where the program keeps its settings, data and help pages. forProgram() asks the
 * system for the facts and hands them to resolve(), which builds the paths from them without
 * looking at the disk. Directories leave here with a trailing separator, so a file name can be
 * appended directly.
 */
#include "app/AppPaths.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSeparator(QString dir) {
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// Where an installed program finds its shared files: bin/../share/ledgerine/.
QString sharedDir(const QString& programDir) {
    // The program directory must end in a separator, as "../share" is appended as it is.
    // cleanPath() removes the ".." and leaves no trailing separator, so one is added again:
    // "/usr/bin/" gives "/usr/share/ledgerine/".
    return QDir::cleanPath(programDir + QStringLiteral("../share/ledgerine")) + u'/';
}

} // namespace

AppPaths AppPaths::resolve(const QString& executableDir, const Environment& env) {
    AppPaths p;
    p.programDir = withSeparator(QDir(executableDir).absolutePath());
    p.helpDir = (env.installedLayout ? sharedDir(p.programDir) : p.programDir) +
                QStringLiteral("help/");
    p.keptWithUser = env.installedLayout || !env.programDirWritable;
    if (p.keptWithUser) {
        p.settingsFile = withSeparator(env.configHome) + QStringLiteral("ledgerine/ledgerine.ini");
        p.defaultDataDir = withSeparator(env.dataHome) + QStringLiteral("ledgerine/");
        p.documentsDir = withSeparator(env.homeDir);
    } else {
        p.settingsFile = p.programDir + QStringLiteral("ledgerine.ini");
        p.defaultDataDir = p.programDir + QStringLiteral("data/");
        p.documentsDir = p.programDir;
    }
    return p;
}

AppPaths AppPaths::forProgram(const QString& executableDir) {
    const QString dir = withSeparator(QDir(executableDir).absolutePath());
    Environment env;
    env.programDirWritable = QFileInfo(dir).isWritable();
    env.installedLayout = QFileInfo(sharedDir(dir)).isDir();
    env.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    env.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    env.homeDir = QDir::homePath();
    AppPaths p = resolve(executableDir, env);
    // Creates only the folder that holds the settings file; the default data directory is not
    // created here.
    if (p.keptWithUser)
        QDir().mkpath(QFileInfo(p.settingsFile).absolutePath());
    return p;
}

QString AppPaths::dataDirectory(const IniFile& settings) const {
    return withSeparator(
        settings.readString(QStringLiteral("General"), QStringLiteral("Data"), defaultDataDir));
}
