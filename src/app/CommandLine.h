#pragma once

#include <QString>
#include <QStringList>

// The program's arguments: an optional data directory and the switch "-r"
// (exact, case-sensitive) that runs the repair before the rest of the start,
// a bank or register file to import once the user has logged in (the desktop's
// "Open with"), and the usual --help and --version.
struct CommandLine {
    enum class Request { Run, Help, Version };

    CommandLine() = default;
    CommandLine(QString dir, bool repairFirst = false)
        : dataDirectory(std::move(dir)), repair(repairFirst) {}

    QString dataDirectory; // empty: the settings decide
    bool repair = false;
    QString importFile; // empty: none
    Request request = Request::Run;

    // arguments without the program's own name.
    static CommandLine parse(const QStringList& arguments);
    // Whether the name is one of the files the import wizard reads.
    static bool isImportFile(const QString& path);
    // The text of --help.
    static QString helpText();

    bool operator==(const CommandLine&) const = default;
};
