#pragma once

#include <QDialog>

class QLineEdit;

// A dialog in which Enter moves the focus to the next control instead of
// pressing a button, and Esc or the close box run the dialog's Cancel.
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
};
