/*
 * Answers the two text-only requests first, then builds the application object, paths, settings
 * file, prompts and regional formats and gathers them in one UiContext for the main window. The
 * window's startUp, given the parsed command line, decides whether the event loop runs at all. The
 * exit code is 0 for an answered request or a declined start, 1 for an exception during startUp,
 * and otherwise the event loop's own.
 */
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/ui/TfrmMain.h"
#include "desktop/ui/DesktopShell.h"
#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/IniFile.h"
#include "platform/Regional.h"
#include "printing/numwords/NumWords.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/QtPrompts.h"
#include "platform/ui/UiContext.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // --help and --version answer before any window system is needed.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.request == CommandLine::Request::Help) {
        std::fputs(CommandLine::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (commandLine.request == CommandLine::Request::Version) {
        std::puts("ledgerine " LEDGERINE_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerine"));
    QApplication::setApplicationVersion(QStringLiteral(LEDGERINE_VERSION));
    // The desktop finds the window's icon and name through the installed
    // ledgerine.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("ledgerine"));

    const AppPaths paths = AppPaths::forProgram(QApplication::applicationDirPath());
    IniFile settings(paths.settingsFile);
    QtPrompts prompts;
    ExecModalRunner modal;
    UiContext ui{prompts, modal, settings, Regional::fromSystem(settings)};
    // The shared instance gets the same Regional that ui carries, before the main window is
    // created.
    TNumWords::instance().setRegional(ui.regional);

    const auto window = DesktopShell::createMainWindow(ui, paths, paths.dataDirectory(settings));
    TfrmMain& frmMain = *window;
    // The prompts had to exist before the window, as ui is built from them, so their parent can
    // only be set now.
    prompts.setParent(&frmMain);
    try {
        if (!frmMain.startUp(commandLine))
            return 0;
    } catch (const EngineError& e) {
        prompts.error(e.message());
        return 1;
    } catch (const IniError& e) {
        prompts.error(e.message());
        return 1;
    } catch (const std::exception& e) {
        // Reached only when neither handler above matched, since handlers are tried in order.
        prompts.error(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return QApplication::exec();
}
