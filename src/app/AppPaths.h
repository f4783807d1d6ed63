#pragma once

#include <QString>

class IniFile;

// The program's fixed paths: its directory, the settings file, the help pages
// and the default data directory.
//
// A program run from its own folder (a build or a copied folder) keeps its
// settings and data beside it. An installed program (bin/ with
// share/ledgerine/ beside it), or one whose folder is not writable, keeps them
// under the user's $XDG_CONFIG_HOME/ledgerine/ and $XDG_DATA_HOME/ledgerine/:
// a system folder such as /usr/bin is no place for anybody's books, even when
// the one running the program could write there.
struct AppPaths {
    QString programDir;         // with a trailing separator
    QString settingsFile;       // ledgerine.ini
    QString helpDir;            // the help pages shipped with the program
    QString defaultDataDir;     // with a trailing separator
    // Where file dialogs start and backups go by default: the program folder,
    // or the user's home folder when settings are kept with the user.
    QString documentsDir;
    bool keptWithUser = false;  // settings and data in the user's folders

    // What the choice depends on, read from the system by forProgram().
    struct Environment {
        bool programDirWritable = true;
        bool installedLayout = false; // <prefix>/share/ledgerine/ beside <prefix>/bin/
        QString configHome;           // $XDG_CONFIG_HOME or ~/.config
        QString dataHome;             // $XDG_DATA_HOME or ~/.local/share
        QString homeDir;
    };

    static AppPaths forProgram(const QString& executableDir);
    static AppPaths resolve(const QString& executableDir, const Environment& env);
    // Setting "Data" of section "General", default defaultDataDir.
    QString dataDirectory(const IniFile& settings) const;
};
