#pragma once

#include "platform/IniFile.h"
#include "platform/Regional.h"

#include <QString>
#include <QTextStream>

// What every command of ledgerine-cli receives: the options before the command,
// the settings, the regional settings and the output streams.
struct CliContext {
    QString programDir;
    QString dataDir;  // from --data, else the settings
    QString userName; // from --user
    IniFile settings;
    Regional regional;
    QTextStream& out;
    QTextStream& err;

    // Writes "message" to standard error and returns the failure status.
    int fail(const QString& message) const;
    // Writes the usage line of a command and returns the usage status.
    int usage(const QString& line) const;
};
