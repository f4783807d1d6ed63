#pragma once

class TfrmMain;

// The main window's commands that look after the database as a whole: backup,
// restore and repair.
namespace MaintenanceMainCommands {

// Enables "&Backup Database..." (Ctrl+B), "&Restore Database..." (Ctrl+R) and
// "Repair &Database", with their hints.
void bind(TfrmMain& main);

void miBackupClick(TfrmMain& main);
void miRestoreClick(TfrmMain& main);
void miRepairClick(TfrmMain& main);

// The repair of the "-r" switch: before the rest of the start, with the
// database not yet connected. Problems are shown; the start goes on.
void repairAtStart(TfrmMain& main);

} // namespace MaintenanceMainCommands
