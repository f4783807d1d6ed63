#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QTextStream;
struct CliContext;

// Exit statuses of the command-line front end.
enum CliStatus { CliOk = 0, CliFailed = 1, CliUsage = 2 };

// A command of ledgerine-cli. Each command lives in its own Cli*.cpp file and
// registers itself with a static CliRegistration.
struct CliCommand {
    QString usage; // one line, shown by "help"
    std::function<int(CliContext&, const QStringList& args)> run;
};

std::map<QString, CliCommand>& cliCommands();

struct CliRegistration {
    CliRegistration(const QString& name, CliCommand command) {
        cliCommands().emplace(name, std::move(command));
    }
};
