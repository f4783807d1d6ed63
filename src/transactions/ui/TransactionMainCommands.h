#pragma once

#include "transactions/TransactionCommands.h"

class TfrmMain;

// The main window's commands that belong to transactions and the lists.
namespace TransactionMainCommands {

// Enables Add ("Add Transaction...", toolbar Add), Add with the selected
// row's date ("Add Transaction Using Date...", grid menu "Add"), Edit
// ("Edit Transaction...", toolbar Edit, grid menu "Edit", double click) and
// the grid menu's "Pay Types", "Payees" and "Memos".
void bind(TfrmMain& main);

void btnAddClick(TfrmMain& main, TransactionCommands::AddDate from);
void miEditClick(TfrmMain& main);
void miPayTypesClick(TfrmMain& main);
void miPayeesClick(TfrmMain& main);
void miMemosClick(TfrmMain& main);

} // namespace TransactionMainCommands
