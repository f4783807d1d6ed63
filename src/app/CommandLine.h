#pragma once

#include <QString>
#include <QStringList>

// The program's arguments: an optional data directory and the switch "-r"
// (exact, case-sensitive) that runs the repair before the rest of the start.
struct CommandLine {
    QString dataDirectory; // empty: the settings decide
    bool repair = false;

    // arguments without the program's own name.
    static CommandLine parse(const QStringList& arguments);

    bool operator==(const CommandLine&) const = default;
};
