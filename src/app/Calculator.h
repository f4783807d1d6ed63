#pragma once

#include <QString>

class IniFile;

// The calculator command: setting "Calculator" of section "General", by default
// the desktop's usual calculator found on the PATH.
namespace Calculator {

QString defaultCommand();
QString command(const IniFile& settings);
// Starts the command (program and arguments, quoted as on a shell line) as
// its own process; false when it cannot be started.
bool launch(const QString& command);

inline QString failureMessage() {
    return QStringLiteral("There is a problem executing Calculator.") + u'\r' +
           QStringLiteral("Use Add/Remove Programs in Control Panel to Install it.");
}

} // namespace Calculator
