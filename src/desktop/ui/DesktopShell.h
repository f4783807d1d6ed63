#pragma once

#include "app/AppPaths.h"

#include <QString>
#include <memory>

class TfrmMain;
struct UiContext;

// The desktop program put together: the main window with every subsystem's
// commands and the opening sequence's windows installed. The one place that
// knows both the main window and the subsystems.
namespace DesktopShell {

std::unique_ptr<TfrmMain> createMainWindow(UiContext& ui, AppPaths paths, QString dataDirectory);

// Installs the subsystems' commands and start hooks into a main window.
void install(TfrmMain& main);

} // namespace DesktopShell
