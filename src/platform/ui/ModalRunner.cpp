#include "platform/ui/ModalRunner.h"

#include <QDialog>

int ExecModalRunner::run(QDialog& dialog) { return dialog.exec(); }

int ScriptedModalRunner::run(QDialog& dialog) {
    // A handler that ends the window calls done(), which sets the result; a
    // window closed neither way ends with what the script returns.
    dialog.setResult(-1);
    const bool accepted = script_ ? script_(dialog) : false;
    if (dialog.result() == QDialog::Accepted || dialog.result() == QDialog::Rejected)
        return dialog.result();
    return accepted ? QDialog::Accepted : QDialog::Rejected;
}
