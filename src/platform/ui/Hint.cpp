/*
 * Cuts a hint at its first bar for both forms: "Open|Open a file" gives the tooltip "Open" and the
 * status tip "Open a file", and a later bar stays in the long form.
 */
#include "platform/ui/Hint.h"

#include <QAction>
#include <QWidget>

namespace Hint {

QString shortForm(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString longForm(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void set(QAction* action, const QString& hint) {
    action->setToolTip(shortForm(hint));
    action->setStatusTip(longForm(hint));
}

void set(QWidget* widget, const QString& hint) {
    widget->setToolTip(shortForm(hint));
    widget->setStatusTip(longForm(hint));
}

} // namespace Hint
