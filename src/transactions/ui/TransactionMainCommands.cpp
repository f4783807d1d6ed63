/*
 * Ties the main window's menu items and buttons to the transaction and list commands. Each handler
 * holds a TimerPause while it runs and does its work inside guardedTransaction(), which turns an
 * EngineError into a message. Add and Edit hand TransactionCommands a session, a function that
 * shows the editor and one that selects a register row; the list commands open their windows
 * directly.
 */
#include "transactions/ui/TransactionMainCommands.h"

#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "transactions/ui/TransactionWindows.h"

namespace TransactionMainCommands {

namespace {

// Made anew for each command, so that it carries the user and file current at that moment.
TransactionCommands::Session session(MainWindowHost& main) {
    return {main.database(), main.ui().prompts, main.registerView(), main.currentUserId(),
            main.currentFileId()};
}

ListGridLook look(MainWindowHost& main) {
    return ListGridLook::fromMain(main.mainSettings());
}

// Catches EngineError only; any other exception goes on to the caller. Work that f did before the
// error is not undone here.
template <typename F> void guardedTransaction(MainWindowHost& main, F&& f) {
    try {
        f();
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

} // namespace

// The bound functions hold main by reference, so it must outlive them.
void bind(MainWindowHost& main) {
    using TransactionCommands::AddDate;
    // This binding and the next share one handler and differ only in where the new transaction's
    // date comes from.
    main.bindCommand({QStringLiteral("miAdd"), QStringLiteral("btnAdd")},
                     [&main] { btnAddClick(main, AddDate::Today); });
    main.bindCommand({QStringLiteral("miAddUsingDate"), QStringLiteral("gmAdd")},
                     [&main] { btnAddClick(main, AddDate::CurrentRow); });
    main.bindCommand(
        {QStringLiteral("miEdit"), QStringLiteral("btnEdit"), QStringLiteral("gmEdit")},
        [&main] { miEditClick(main); });
    main.bindCommand({QStringLiteral("gmPayTypes")}, [&main] { miPayTypesClick(main); });
    main.bindCommand({QStringLiteral("gmPayees")}, [&main] { miPayeesClick(main); });
    main.bindCommand({QStringLiteral("gmMemos")}, [&main] { miMemosClick(main); });
}

void btnAddClick(MainWindowHost& main, TransactionCommands::AddDate from) {
    // Declared outside the guarded call, so that it also lasts while an error message is shown.
    TimerPause pause(main.timer());
    guardedTransaction(main, [&] {
        TransactionCommands::Session s = session(main);
        TransactionCommands::add(
            s, from, main.selectedRegisterId(), main.mainSettings().repeat,
            TransactionWindows::editorShower(main.ui(), main.database(), look(main), main.window()),
            [&main](const QString& id) { main.selectRegisterRow(id); });
    });
}

void miEditClick(MainWindowHost& main) {
    // Without rows there is nothing to edit, so the command ends before it touches the timer.
    if (main.registerView().rowCount() == 0)
        return;
    TimerPause pause(main.timer());
    guardedTransaction(main, [&] {
        TransactionCommands::Session s = session(main);
        TransactionCommands::edit(
            s, main.selectedRegisterId(),
            TransactionWindows::editorShower(main.ui(), main.database(), look(main), main.window()),
            [&main](const QString& id) { main.selectRegisterRow(id); });
    });
}

void miPayTypesClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    guardedTransaction(main, [&] {
        TransactionWindows::showPayTypes(main.ui(), main.database(), look(main), main.window());
    });
}

void miPayeesClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    guardedTransaction(main, [&] {
        // The true opens the window on the expense side; miMemosClick() does the same.
        TransactionWindows::showPayees(main.ui(), main.database(), look(main), true, main.window());
    });
}

void miMemosClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    guardedTransaction(main, [&] {
        TransactionWindows::showMemos(main.ui(), main.database(), look(main), true, main.window());
    });
}

} // namespace TransactionMainCommands
