#pragma once

class DueNotice;
class MainWindowHost;

// Connects the recurring transactions to the main window: the due scan on the
// timer's tick (opening the due window when the open file has unreviewed due
// items, or saying so from the notification area while minimised), the grid menu's "Due Transactions", and "Reoccurring
// Transactions..." (F10) with the toolbar's btnReoccur.
void installRecurringCommands(MainWindowHost& main);

namespace RecurringCommands {

// The timer's tick: the scan, then the due window or, while the main window
// is out of sight, a message from the notification area that opens it.
void DueScan(MainWindowHost& main, DueNotice& notice);
// The due window for the open file, whether or not it has rows.
void miDueClick(MainWindowHost& main);
void btnReoccurClick(MainWindowHost& main);

} // namespace RecurringCommands
