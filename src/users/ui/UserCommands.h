#pragma once

#include <QString>
#include <optional>

class MainWindowHost;

// The main window's commands and start-up steps that belong to users and
// register files.
namespace UserCommands {

// The login step: the user who becomes current, empty when the program is to
// end (the login was cancelled).
std::optional<QString> login(MainWindowHost& main);
// The file choice of the start: shows the main window and returns the file
// that becomes current. The current user always ends it with a file.
QString chooseStartFile(MainWindowHost& main);

// Enables New, Open and User Settings in the main window.
void bind(MainWindowHost& main);

void btnNewClick(MainWindowHost& main);
void btnOpenClick(MainWindowHost& main);
void btnUserClick(MainWindowHost& main);

} // namespace UserCommands
