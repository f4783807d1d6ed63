/*
 * Adds the reconcile command to two menus and runs its window for the open register file. Both
 * entries call miReconcileClick(), which does nothing without an open file and refreshes the
 * register only after rows were cleared.
 */
#include "reconcile/ui/ReconcileCommands.h"

#include "app/DueTimer.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "reconcile/ui/TfrmReconcile.h"
#include "users/FileStore.h"

#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace ReconcileCommands {

namespace {
const QString kReconcileHint = QStringLiteral("Reconcile With Bank Statement|Clear the transactions that "
                                     "a bank statement shows");
}

void bind(MainWindowHost& main) {
    // Holds the host by reference, so the host must outlive the commands.
    const auto run = [&main] { miReconcileClick(main); };
    // Reconcile and the chart follow the font and colour submenus as a group.
    if (auto* tools = main.window()->findChild<QMenu*>(QStringLiteral("mnuTools")))
        tools->addSeparator();
    main.addCommand(QStringLiteral("mnuTools"), QStringLiteral("miReconcile"),
                    QStringLiteral("Reconcile..."), QKeySequence(QStringLiteral("Ctrl+K")), kReconcileHint,
                    run);
    // No shortcut here: the same key on two actions would be ambiguous to Qt, and the other entry
    // already has Ctrl+K.
    main.addCommand(QStringLiteral("ToolBarMenu"), QStringLiteral("tmReconcile"),
                    QStringLiteral("Reconcile..."), QKeySequence(), kReconcileHint, run);
}

void miReconcileClick(MainWindowHost& main) {
    if (main.currentFileId().isEmpty())
        return;
    // Lives until the function returns, so it spans the whole modal run and the refresh.
    TimerPause pause(main.timer());
    // Read before the window opens, so that the refresh gets the row that was selected at the
    // start.
    const QString selected = main.selectedRegisterId();
    TfrmReconcile window(main.ui(), main.database(), main.currentFileId(), main.window());
    // If no file record is found, the title simply ends after "in file: ".
    const auto file = FileStore(main.database()).file(main.currentFileId());
    window.setWindowTitle(window.windowTitle() + u" in file: " +
                          (file ? file->fileName : QString()));
    window.openQuery();
    // Accepting with nothing cleared leaves the register display alone, as cancelling does.
    if (main.ui().modal.run(window) == QDialog::Accepted && window.clearedCount() > 0)
        main.refreshRegister(selected);
}

} // namespace ReconcileCommands
