#include "app/AppPaths.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AppPaths AppPaths::forProgram(const QString& executableDir) {
    AppPaths p;
    p.programDir = QDir(executableDir).absolutePath() + u'/';
    p.helpDir = p.programDir + QStringLiteral("help/");
    const QFileInfo dir(p.programDir);
    if (dir.isWritable()) {
        p.settingsFile = p.programDir + QStringLiteral("ledgerine.ini");
    } else {
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/ledgerine/");
        QDir().mkpath(config);
        p.settingsFile = config + QStringLiteral("ledgerine.ini");
    }
    return p;
}

QString AppPaths::dataDirectory(const IniFile& settings) const {
    QString d = settings.readString(QStringLiteral("General"), QStringLiteral("Data"),
                                    programDir + QStringLiteral("data"));
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}
