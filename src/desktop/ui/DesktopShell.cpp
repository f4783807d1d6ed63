/*
 * Creates the main window and attaches the commands of each feature to it, then gives it the hooks
 * it uses for starting and exiting.
 */
#include "desktop/ui/DesktopShell.h"

#include "app/ui/TfrmMain.h"
#include "forecast/ui/ChartCommands.h"
#include "maintenance/ui/MaintenanceMainCommands.h"
#include "printing/ui/PrintMainCommands.h"
#include "reconcile/ui/ReconcileCommands.h"
#include "recurring/ui/RecurringCommands.h"
#include "transactions/ui/TransactionMainCommands.h"
#include "transfer/ui/TransferMainCommands.h"
#include "users/ui/UserCommands.h"

namespace DesktopShell {

std::unique_ptr<TfrmMain> createMainWindow(UiContext& ui, AppPaths paths, QString dataDirectory) {
    auto main = std::make_unique<TfrmMain>(ui, std::move(paths), std::move(dataDirectory));
    install(*main);
    return main;
}

void install(TfrmMain& main) {
    TransactionMainCommands::bind(main);
    UserCommands::bind(main);
    installRecurringCommands(main);
    TransferMainCommands::bind(main);
    MaintenanceMainCommands::bind(main);
    PrintMainCommands::bind(main);
    ReconcileCommands::bind(main);
    ChartCommands::bind(main);
    // The hooks keep this plain pointer and own nothing, so they must not run once the window is
    // destroyed. Returning the unique_ptr does not move the window itself, so the pointer stays
    // valid.
    MainWindowHost* host = &main;
    // The hooks are filled by position: afterStart and beforeExit have the same signature, so
    // swapping them would still compile.
    main.setStartHooks({[host] { return UserCommands::login(*host); },
                        [host] { return UserCommands::chooseStartFile(*host); },
                        [host] { MaintenanceMainCommands::repairAtStart(*host); },
                        [host](const QString& file) {
                            TransferMainCommands::miImportWizardClick(*host, file);
                        },
                        [host] { MaintenanceMainCommands::afterStart(*host); },
                        [host] { MaintenanceMainCommands::beforeExit(*host); }});
}

} // namespace DesktopShell
