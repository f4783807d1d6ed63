#pragma once

class MainWindowHost;

// The main window's "Print Reports or Checks" command.
namespace PrintMainCommands {

// Binds the menu item and the toolbar button to btnPrintClick.
void bind(MainWindowHost& main);

// The report list, then the chosen report (after its date range) in the
// preview. The due timer stays stopped for the whole command.
void btnPrintClick(MainWindowHost& main);

} // namespace PrintMainCommands
