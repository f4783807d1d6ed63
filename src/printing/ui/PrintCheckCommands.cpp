/*
 * Runs the check printing window over the open register file and refreshes the register once it
 * closes. The due timer is paused from before the window opens until after the refresh, and an
 * engine error in between is shown without skipping the refresh.
 */
#include "printing/ui/PrintCheckCommands.h"

#include "app/AppPaths.h"
#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "printing/numwords/NumWords.h"
#include "printing/ui/TfrmPrintChecks.h"

namespace PrintCheckCommands {

void openPrintChecks(MainWindowHost& main) {
    if (main.currentFileId().isEmpty()) {
        main.ui().prompts.message(QStringLiteral("Open a register file first."));
        return;
    }
    TimerPause pause(main.timer());
    // Read before the window runs, so that the refresh afterwards gets the register that was
    // selected when the command began.
    const QString current = main.selectedRegisterId();
    try {
        TNumWords& words = TNumWords::instance();
        words.setRegional(main.ui().regional);
        TfrmPrintChecks window(main.ui(), main.database(),
                               {main.dataDirectory(), main.currentUserId(), main.currentFileId(),
                                main.paths().documentsDir},
                               main.mainSettings().colors, words, main.window());
        main.ui().modal.run(window);
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
    main.refreshRegister(current);
}

} // namespace PrintCheckCommands
