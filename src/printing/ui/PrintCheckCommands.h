#pragma once

class MainWindowHost;

// The main window's way into check printing.
namespace PrintCheckCommands {

// Until the report list exists, "Print Reports or Checks..." and its toolbar
// button open the Print Checks window directly.
void bind(MainWindowHost& main);

// Opens "Print Checks" over the open register file and waits until it closes;
// the register then shows the new printed marks.
void openPrintChecks(MainWindowHost& main);

} // namespace PrintCheckCommands
