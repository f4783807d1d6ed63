#include "users/ui/EnterFocusDialog.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

void EnterFocusDialog::makePasswordBox(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 183; }"));
}

void EnterFocusDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter on a focused button presses it, as the button says; only
            // from a box does it move on.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget());
                button && button->isEnabled()) {
                event->accept();
                button->click();
                return;
            }
            focusNextChild();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void EnterFocusDialog::noDefaultButtons() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

bool EnterFocusDialog::focusMovesWithin(const QEvent* event) const {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    // Qt names the widget that takes the focus before the old one hears of it.
    const QWidget* next = QApplication::focusWidget();
    return next && isAncestorOf(next);
}
