#pragma once

#include "users/ui/EnterFocusDialog.h"

#include <functional>

class Prompts;
class QLineEdit;
class QPushButton;

// The add/edit dialog of one payee: only its name, which Edit cannot change.
// Enter moves to the next control.
class TfrmPayee : public EnterFocusDialog {
    Q_OBJECT
public:
    using RefuseName = std::function<QString(const QString&)>;

    TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtPayee;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();

private:
    Prompts& prompts_;
    RefuseName refuse_;
};
