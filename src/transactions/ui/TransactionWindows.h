#pragma once

#include "transactions/TransactionCommands.h"
#include "transactions/ui/ListGridLook.h"

class Database;
class QWidget;
struct UiContext;

// Opening the transaction editor and the three list windows modally through
// the modal runner.
namespace TransactionWindows {

// Shows TfrmTransaction over the command's editor; the list windows opened
// from it take look.
TransactionCommands::ShowEditor editorShower(UiContext& ui, const Database& db,
                                             const ListGridLook& look, QWidget* parent);

void showPayTypes(UiContext& ui, const Database& db, const ListGridLook& look, QWidget* parent);
// The payee and memo windows open on the given side.
void showPayees(UiContext& ui, const Database& db, const ListGridLook& look, bool expense,
                QWidget* parent);
void showMemos(UiContext& ui, const Database& db, const ListGridLook& look, bool expense,
               QWidget* parent);

} // namespace TransactionWindows
