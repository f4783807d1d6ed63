#pragma once

#include <QString>

class MainWindowHost;

// The main window's commands that belong to import and export.
namespace TransferMainCommands {

// Enables "Import Wizard..." (Tools menu, F7) and the toolbar's Import Wizard
// button, "Export..." (F8) and "Save Transactions As..." (Ctrl+S).
void bind(MainWindowHost& main);

// Shows the Import Wizard over the open file, then refreshes the register.
// With a path (a file given on the command line) the wizard starts on it.
void miImportWizardClick(MainWindowHost& main, const QString& path = QString());
// Tools "Payee Rules...": the logged-in user's payee rules.
void miPayeeRulesClick(MainWindowHost& main);
// Writes the rows the register shows to an export or comma-separated file.
void miExportClick(MainWindowHost& main);
// Copies the rows the register shows into a new register file and opens it.
void miSaveAsClick(MainWindowHost& main);

} // namespace TransferMainCommands
