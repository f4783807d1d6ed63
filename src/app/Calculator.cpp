#include "app/Calculator.h"

#include "platform/IniFile.h"

#include <QProcess>
#include <QStandardPaths>

namespace Calculator {

namespace {

// Each program comes in a package of the same name.
struct Known {
    const char* program;
    const char* desktop; // the desktop it belongs to, as the session names it
};

const Known kKnown[] = {
    {"gnome-calculator", "GNOME"}, {"kcalc", "KDE"},      {"galculator", "XFCE"},
    {"mate-calc", "MATE"},         {"qalculate-gtk", ""},
};

// The known calculators in the order to try them: the desktop's own first
// (the session may name several desktops, "ubuntu:GNOME"), then the rest.
QList<const Known*> ordered(const QString& desktop) {
    const QStringList names = desktop.split(u':', Qt::SkipEmptyParts);
    QList<const Known*> first;
    QList<const Known*> rest;
    for (const Known& k : kKnown)
        (*k.desktop && names.contains(QLatin1String(k.desktop), Qt::CaseInsensitive) ? first : rest)
            << &k;
    return first + rest;
}

} // namespace

QStringList programs(const QString& desktop) {
    QStringList result;
    for (const Known* k : ordered(desktop))
        result << QString::fromLatin1(k->program);
    return result;
}

QString installed(const QString& desktop, const QStringList& searchPaths) {
    for (const QString& program : programs(desktop)) {
        const QString path = QStandardPaths::findExecutable(program, searchPaths);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString command(const IniFile& settings, const QString& desktop, const QStringList& searchPaths) {
    const QString c =
        settings.readString(QStringLiteral("General"), QStringLiteral("Calculator"), QString());
    if (!c.trimmed().isEmpty())
        return c.trimmed();
    const QString path = installed(desktop, searchPaths);
    // A command line: a path with blanks is quoted.
    return path.contains(u' ') ? u'"' + path + u'"' : path;
}

bool launch(const QString& command) {
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

QString notInstalledMessage(const QString& desktop) {
    return QStringLiteral("No calculator is installed.") + u'\n' +
           QStringLiteral("Install one of these packages with your package manager: %1.")
               .arg(programs(desktop).join(QStringLiteral(", ")));
}

QString failureMessage(const QString& command) {
    return QStringLiteral("There is a problem executing Calculator.") + u'\n' +
           QStringLiteral("\"%1\" could not be started.").arg(command);
}

} // namespace Calculator
