#pragma once

class MainWindowHost;

// "Reconcile..." (Ctrl+K) in the Tools menu and the toolbar's menu: the
// reconcile window over the open file, then the register refreshed.
namespace ReconcileCommands {

void bind(MainWindowHost& main);
void miReconcileClick(MainWindowHost& main);

} // namespace ReconcileCommands
