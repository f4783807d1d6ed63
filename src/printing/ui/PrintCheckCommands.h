#pragma once

class MainWindowHost;

// The report list's way into check printing.
namespace PrintCheckCommands {

// Opens "Print Checks" over the open register file and waits until it closes;
// the register then shows the new printed marks.
void openPrintChecks(MainWindowHost& main);

} // namespace PrintCheckCommands
