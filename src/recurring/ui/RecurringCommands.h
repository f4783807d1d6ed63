#pragma once

class TfrmMain;

// Connects the recurring transactions to the main window: the due scan on the
// timer's tick (opening the due window when the open file has unreviewed due
// items), the grid menu's "Due Transactions", and "Reoccurring
// Transactions..." (F10) with the toolbar's btnReoccur.
void installRecurringCommands(TfrmMain& main);

namespace RecurringCommands {

// The timer's tick.
void DueScan(TfrmMain& main);
// The due window for the open file, whether or not it has rows.
void miDueClick(TfrmMain& main);
void btnReoccurClick(TfrmMain& main);

} // namespace RecurringCommands
