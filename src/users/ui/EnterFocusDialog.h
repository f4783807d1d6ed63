#pragma once

#include <QDialog>

class QLineEdit;

// A dialog in which Enter in a box moves the focus to the next control instead
// of pressing the default button (Enter on a focused button presses that
// button), and Esc or the close box run the dialog's Cancel.
class EnterFocusDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Password boxes show each typed character as "·".
    static void makePasswordBox(QLineEdit* edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override { cancelRequested(); }
    // What Esc and the close box do; closes without OK unless overridden.
    virtual void cancelRequested() { QDialog::reject(); }
    // Buttons never become the default button that Enter would press.
    void noDefaultButtons();
    // Whether the event is a control losing the focus to another control of
    // this dialog. Focus that goes to a pop-up list, to another window (a
    // message box, a list window) or nowhere is no leaving of a field, so the
    // field's leave handler must not run then.
    bool focusMovesWithin(const QEvent* event) const;
};
