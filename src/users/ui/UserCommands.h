#pragma once

#include <QString>
#include <optional>

class TfrmMain;

// The main window's commands and start-up steps that belong to users and
// register files.
namespace UserCommands {

// The login step: the user who becomes current, empty when the program is to
// end (the login was cancelled).
std::optional<QString> login(TfrmMain& main);
// The file choice of the start: shows the main window and returns the file
// that becomes current. The current user always ends it with a file.
QString chooseStartFile(TfrmMain& main);

// Enables New, Open and User Settings in the main window.
void bind(TfrmMain& main);

void btnNewClick(TfrmMain& main);
void btnOpenClick(TfrmMain& main);
void btnUserClick(TfrmMain& main);

} // namespace UserCommands
