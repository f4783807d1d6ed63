#include "transfer/ui/TransferMainCommands.h"

#include "app/AppPaths.h"
#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "transfer/ui/TfrmImport.h"

namespace TransferMainCommands {

void bind(MainWindowHost& main) {
    main.bindCommand({QStringLiteral("miImportWizard"), QStringLiteral("btnWizard")},
                     [&main] { miImportWizardClick(main); });
}

void miImportWizardClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    const QString current = main.selectedRegisterId();
    try {
        TfrmImport wizard(main.ui(), main.database(), main.currentFileId(), main.paths().programDir,
                          Appearance::toQColor(main.mainSettings().colors.alternate),
                          main.window());
        QObject::connect(&wizard, &TfrmImport::helpRequested, main.window(),
                         [&main] { main.showHelpContents(); });
        main.ui().modal.run(wizard);
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
    // Closing the wizard, after Finish or Cancel, shows the register again.
    try {
        main.registerView().RefreshRegister();
        main.selectRegisterRow(current);
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

} // namespace TransferMainCommands
