#pragma once

#include "transactions/TransactionCommands.h"

class MainWindowHost;

// The main window's commands that belong to transactions and the lists.
namespace TransactionMainCommands {

// Enables Add ("Add Transaction...", toolbar Add), Add with the selected
// row's date ("Add Transaction Using Date...", grid menu "Add"), Edit
// ("Edit Transaction...", toolbar Edit, grid menu "Edit", double click) and
// the grid menu's "Pay Types", "Payees" and "Memos".
void bind(MainWindowHost& main);

void btnAddClick(MainWindowHost& main, TransactionCommands::AddDate from);
void miEditClick(MainWindowHost& main);
void miPayTypesClick(MainWindowHost& main);
void miPayeesClick(MainWindowHost& main);
void miMemosClick(MainWindowHost& main);

} // namespace TransactionMainCommands
