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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerine"));
    QApplication::setApplicationVersion(QStringLiteral("3.08"));

    const AppPaths paths = AppPaths::forProgram(QApplication::applicationDirPath());
    IniFile settings(paths.settingsFile);
    QtPrompts prompts;
    ExecModalRunner modal;
    UiContext ui{prompts, modal, settings, Regional::fromSystem(settings)};
    TNumWords::instance().setRegional(ui.regional);
    const CommandLine commandLine = CommandLine::parse(app.arguments().mid(1));

    const auto window = DesktopShell::createMainWindow(ui, paths, paths.dataDirectory(settings));
    TfrmMain& frmMain = *window;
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
        prompts.error(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return QApplication::exec();
}
