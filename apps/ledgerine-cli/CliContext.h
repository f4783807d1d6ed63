#pragma once

#include "engine/Database.h"
#include "platform/IniFile.h"
#include "platform/Regional.h"

#include <QString>
#include <QTextStream>
#include <memory>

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
    std::unique_ptr<Database> db = {};

    // The database of dataDir keyed with the table password, made when missing
    // and brought up to date; opened on first use. Throws EngineError.
    const Database& database();

    // Writes "message" to standard error and returns the failure status.
    int fail(const QString& message) const;
    // Writes the usage line of a command and returns the usage status.
    int usage(const QString& line) const;
};
