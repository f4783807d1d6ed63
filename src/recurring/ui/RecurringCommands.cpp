/*
 * Wires the timer tick and the menu and toolbar commands to the due window and the recurring
 * transactions window. A tick runs the scan, lets DueNotice choose between doing nothing, a tray
 * message and the window, and ends in the same showDueWindow that the menu command uses. Windows
 * are local objects run modally, and database errors raised while they are built or run are shown
 * as a message by guarded().
 */
#include "recurring/ui/RecurringCommands.h"

#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/Hint.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "recurring/DueNotice.h"
#include "recurring/DueScan.h"
#include "recurring/ui/TfrmDue.h"
#include "recurring/ui/TfrmReoccur.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

#include <QAction>

#include <memory>

namespace {

// Catches EngineError only; any other exception passes through to the caller.
template <typename F> void guarded(MainWindowHost& main, F&& f) {
    try {
        f();
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

void showDueWindow(MainWindowHost& main) {
    const Database& db = main.database();
    TfrmDue window(main.ui(), db, main.currentUserId(), main.currentFileId(),
                   ListGridLook::fromMain(main.mainSettings()), main.window());
    const auto file = FileStore(db).file(main.currentFileId());
    window.setWindowTitle(window.windowTitle() + u" in file: " +
                          (file ? file->fileName : QString()));
    // The register is refreshed before the row is selected, so that the selection is made in the
    // updated view.
    window.setAfterPost([&main](const QString& lastRegisterId) {
        main.registerView().RefreshRegister();
        main.selectRegisterRow(lastRegisterId);
    });
    window.openQuery();
    main.ui().modal.run(window);
}

} // namespace

void installRecurringCommands(MainWindowHost& main) {
    // One DueNotice serves all ticks and so can carry state from one scan to the next; the
    // lambda's shared pointer keeps it alive after this function returns. With main.window() as
    // context, the connection ends when that window is destroyed.
    auto notice = std::make_shared<DueNotice>();
    QObject::connect(&main.timer(), &DueTimer::tick, main.window(),
                     [&main, notice] { RecurringCommands::DueScan(main, *notice); });
    main.bindCommand({QStringLiteral("gmDue")}, [&main] { RecurringCommands::miDueClick(main); });
    if (QAction* due = main.action(QStringLiteral("gmDue")))
        Hint::set(due, QStringLiteral("View Due Transactions|View Due Transactions"));
    main.bindCommand({QStringLiteral("miReoccur"), QStringLiteral("btnReoccur")},
                     [&main] { RecurringCommands::btnReoccurClick(main); });
}

namespace RecurringCommands {

void DueScan(MainWindowHost& main, DueNotice& notice) {
    // Without a user or an open file there is nothing to scan, and the notice is not consulted
    // either.
    if (main.currentUserId().isEmpty() || main.currentFileId().isEmpty())
        return;
    ::DueScan scan(main.database());
    const bool hasDue =
        scan.tick(main.currentUserId(), main.currentFileId(), QDate::currentDate());
    switch (notice.afterScan(hasDue, main.isAway())) {
    case DueNotice::Action::None:
        return;
    case DueNotice::Action::Notify: {
        QString fileName;
        // If the lookup fails, the error is shown and the message still goes out with an empty
        // file name.
        guarded(main, [&] {
            if (const auto file = FileStore(main.database()).file(main.currentFileId()))
                fileName = file->fileName;
        });
        // The callback may run long after this call. It captures only main, and miDueClick reads
        // the current file then, so the window is for the file open at the click.
        if (main.notifyFromTray(DueNotice::title(), DueNotice::message(fileName),
                                [&main] { miDueClick(main); }))
            return;
        // Without a notification area the window opens as it always did.
        break;
    }
    case DueNotice::Action::OpenDueWindow:
        break;
    }
    // Declared outside guarded(), the pause lasts through the modal window and any error message
    // after it.
    TimerPause pause(main.timer());
    guarded(main, [&] { showDueWindow(main); });
}

void miDueClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    guarded(main, [&] { showDueWindow(main); });
}

void btnReoccurClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    guarded(main, [&] {
        const Database& db = main.database();
        TfrmReoccur window(main.ui(), db, main.currentUserId(),
                           ListGridLook::fromMain(main.mainSettings()), main.window());
        const auto user = UserStore(db).user(main.currentUserId());
        window.setWindowTitle(window.windowTitle() + u" for " + (user ? user->name : QString()));
        window.openQuery();
        main.ui().modal.run(window);
    });
}

} // namespace RecurringCommands
