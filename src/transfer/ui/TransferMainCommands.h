#pragma once

class MainWindowHost;

// The main window's commands that belong to import and export.
namespace TransferMainCommands {

// Enables "Import Wizard..." (Tools menu, F7) and the toolbar's Import Wizard
// button.
void bind(MainWindowHost& main);

// Shows the Import Wizard over the open file, then refreshes the register.
void miImportWizardClick(MainWindowHost& main);

} // namespace TransferMainCommands
