#pragma once

#include <QString>

class QAction;
class QWidget;

// Hints are written "short|long": the short form is the tooltip, the long form
// goes to the main window's status bar. A hint without "|" uses its text for
// both.
namespace Hint {

QString shortForm(const QString& hint);
QString longForm(const QString& hint);

void set(QAction* action, const QString& hint);
void set(QWidget* widget, const QString& hint);

} // namespace Hint
