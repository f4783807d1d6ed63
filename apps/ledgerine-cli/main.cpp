// ledgerine-cli [--data DIR] [--user NAME] COMMAND [ARGS]
#include "CliCommand.h"
#include "CliContext.h"
#include "app/AppPaths.h"
#include "data/DataStore.h"
#include "engine/EngineError.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

// The map is built on the first call. Objects at namespace scope in other source files, whose
// order of construction is not fixed, can therefore add to it before main() starts. Being a
// std::map, it also lists the commands by name in the help.
std::map<QString, CliCommand>& cliCommands() {
    static std::map<QString, CliCommand> commands;
    return commands;
}

// The database is opened by the first command step that asks for it and then kept. Commands that
// do not ask, such as words, run without one.
const Database& CliContext::database() {
    if (!db)
        db = DataStore::open(dataDir, DataStore::tablePassword(settings));
    return *db;
}

// Returns the status so that a command can report and leave in one statement, as in "return
// c.fail(...)". usage() works the same way.
int CliContext::fail(const QString& message) const {
    err << message << Qt::endl;
    return CliFailed;
}

int CliContext::usage(const QString& line) const {
    err << "usage: ledgerine-cli [--data DIR] [--user NAME] " << line << Qt::endl;
    return CliUsage;
}

namespace {

int printHelp(QTextStream& out) {
    out << "usage: ledgerine-cli [--data DIR] [--user NAME] COMMAND [ARGS]\n"
           "       ledgerine-cli --help | --version\n\ncommands:\n";
    for (const auto& [name, command] : cliCommands())
        out << "  " << command.usage << '\n';
    out.flush();
    return CliOk;
}

// The command word: the first argument that is neither an option before it
// nor an option's value.
QByteArray commandOf(int argc, char** argv) {
    // Works on the raw arguments because the answer decides which application object to create. In
    // "--data /tmp/x report" the option and its value are skipped and "report" is returned. A new
    // global option that takes a value has to be added here and in main()'s loop, or its value
    // would be taken for the command.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--data" || a == "--user")
            ++i;
        else if (!a.startsWith("--"))
            return a;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Rendering reports and checks lays out text with fonts, which needs the
    // GUI application (no window is ever shown); other commands start without it.
    std::unique_ptr<QCoreApplication> application;
    const QByteArray command = commandOf(argc, argv);
    if (command == "render" || command == "report" || command == "checks") {
        // Lets the commands run without a display, but keeps a platform the user has chosen. It
        // must be set before QGuiApplication is constructed, which reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    const AppPaths paths = AppPaths::forProgram(QCoreApplication::applicationDirPath());
    IniFile settings(paths.settingsFile);
    QString dataDir = paths.dataDirectory(settings);
    QString user;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        // The conditional picks the variable that receives the value, so --data replaces the
        // directory found from the settings.
        if ((opt == QLatin1String("--data") || opt == QLatin1String("--user")) && !args.isEmpty()) {
            (opt == QLatin1String("--data") ? dataDir : user) = args.takeFirst();
        } else if (opt == QLatin1String("--help")) {
            return printHelp(out);
        } else if (opt == QLatin1String("--version")) {
            out << "ledgerine-cli " LEDGERINE_VERSION << Qt::endl;
            return CliOk;
        } else {
            err << "unknown option " << opt << Qt::endl;
            return CliUsage;
        }
    }
    // Without a command the help goes to standard error with the usage status; the word "help" is
    // a proper request and gets standard output and CliOk.
    if (args.isEmpty() || args.first() == QLatin1String("help"))
        return printHelp(args.isEmpty() ? err : out) == CliOk && args.isEmpty() ? CliUsage
                                                                                : CliOk;
    const QString name = args.takeFirst();
    const auto it = cliCommands().find(name);
    if (it == cliCommands().end()) {
        err << "unknown command " << name << Qt::endl;
        return CliUsage;
    }
    CliContext context{paths.programDir, dataDir, user, settings,
                       Regional::fromSystem(settings), out, err};
    int status = CliOk;
    // Commands may throw an EngineError from any depth; it becomes a message and the failure
    // status here.
    try {
        status = it->second.run(context, args);
    } catch (const EngineError& e) {
        status = context.fail(e.message());
    }
    // Rows that a command ended with '\n' may still be in the stream's buffer.
    out.flush();
    err.flush();
    return status;
}
