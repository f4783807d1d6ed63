#pragma once

class MainWindowHost;

// The main window's commands that look after the database as a whole: backup,
// restore and repair.
namespace MaintenanceMainCommands {

// Enables "&Backup Database..." (Ctrl+B), "&Restore Database..." (Ctrl+R) and
// "Repair &Database", with their hints.
void bind(MainWindowHost& main);

void miBackupClick(MainWindowHost& main);
void miRestoreClick(MainWindowHost& main);
void miRepairClick(MainWindowHost& main);

// The repair of the "-r" switch: before the rest of the start, with the
// database not yet connected. Problems are shown; the start goes on.
void repairAtStart(MainWindowHost& main);

// Once the register shows: removes what a killed backup or restore left and
// starts the day's first automatic backup.
void afterStart(MainWindowHost& main);
// When the main window closes: the automatic backup of a changed database.
void beforeExit(MainWindowHost& main);

} // namespace MaintenanceMainCommands
