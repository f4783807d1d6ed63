#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The calculator command: setting "Calculator" of section "General", by default
// the first of the desktop calculators that is installed, the one of the
// running desktop first.
namespace Calculator {

// The calculators looked for, as program names, the one that belongs to
// desktop (a desktop name as the session announces it, "KDE", "GNOME",
// "MATE", ...) first.
QStringList programs(const QString& desktop);
// The first of programs(desktop) found in searchPaths (the PATH when empty),
// as its full path; empty when none is installed.
QString installed(const QString& desktop, const QStringList& searchPaths = {});
// The configured command, else installed(desktop, searchPaths); empty when
// neither is there.
QString command(const IniFile& settings, const QString& desktop,
                const QStringList& searchPaths = {});
// Starts the command (program and arguments, quoted as on a shell line) as
// its own process; false when it cannot be started.
bool launch(const QString& command);

// No command configured and no calculator installed: which packages to install.
QString notInstalledMessage(const QString& desktop);
// The command could not be started.
QString failureMessage(const QString& command);

} // namespace Calculator
