/*
 * Creates the transaction dialog and the list windows as local objects and runs them through
 * ui.modal, so each is destroyed when its function returns. Look and side are set before the
 * window runs.
 */
#include "transactions/ui/TransactionWindows.h"

#include "platform/ui/UiContext.h"
#include "transactions/ui/TfrmMemos.h"
#include "transactions/ui/TfrmPayTypes.h"
#include "transactions/ui/TfrmPayees.h"
#include "transactions/ui/TfrmTransaction.h"

namespace TransactionWindows {

TransactionCommands::ShowEditor editorShower(UiContext& ui, const Database& db,
                                             const ListGridLook& look, QWidget* parent) {
    // look is copied because the function may run after the caller's object is gone, as when a
    // temporary was passed. ui, db and parent are not copied and must outlive the function.
    return [&ui, &db, look, parent](TransactionEditor& editor, bool& repeat) {
        TfrmTransaction dialog(ui, db, editor, parent);
        dialog.setListLook(look);
        dialog.setRepeat(repeat);
        const bool ok = ui.modal.run(dialog) == QDialog::Accepted;
        // Handed back after Cancel as well as after OK.
        repeat = dialog.repeat();
        return ok;
    };
}

void showPayTypes(UiContext& ui, const Database& db, const ListGridLook& look, QWidget* parent) {
    TfrmPayTypes window(ui, db, parent);
    window.setLook(look);
    ui.modal.run(window);
}

void showPayees(UiContext& ui, const Database& db, const ListGridLook& look, bool expense,
                QWidget* parent) {
    TfrmPayees window(ui, db, parent);
    window.setLook(look);
    window.setExpense(expense);
    ui.modal.run(window);
}

void showMemos(UiContext& ui, const Database& db, const ListGridLook& look, bool expense,
               QWidget* parent) {
    TfrmMemos window(ui, db, parent);
    window.setLook(look);
    window.setExpense(expense);
    ui.modal.run(window);
}

} // namespace TransactionWindows
