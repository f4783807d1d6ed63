#pragma once

#include <QString>

class IniFile;

// The program's fixed paths: its directory, the settings file beside it (or
// under $XDG_CONFIG_HOME/ledgerine/ when that directory is not writable), the
// help pages and the default data directory.
struct AppPaths {
    QString programDir;   // with a trailing separator
    QString settingsFile; // ledgerine.ini
    QString helpDir;      // the help pages shipped with the program

    static AppPaths forProgram(const QString& executableDir);
    // Setting "Data" of section "General", default program directory + "data/".
    QString dataDirectory(const IniFile& settings) const;
};
