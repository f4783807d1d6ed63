#include "app/Calculator.h"

#include "platform/IniFile.h"

#include <QProcess>
#include <QStandardPaths>

namespace Calculator {

QString defaultCommand() {
    const char* const candidates[] = {"gnome-calculator", "galculator", "kcalc", "xcalc"};
    for (const char* c : candidates) {
        const QString name = QString::fromLatin1(c);
        if (!QStandardPaths::findExecutable(name).isEmpty())
            return name;
    }
    return QString::fromLatin1(candidates[0]);
}

QString command(const IniFile& settings) {
    const QString c =
        settings.readString(QStringLiteral("General"), QStringLiteral("Calculator"), QString());
    return c.trimmed().isEmpty() ? defaultCommand() : c.trimmed();
}

bool launch(const QString& command) {
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

} // namespace Calculator
