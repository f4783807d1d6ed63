#pragma once

#include "transactions/ui/ListEntryForm.h"
#include "users/ui/EnterFocusDialog.h"

class Prompts;
class QLineEdit;
class QPushButton;

// The add/edit dialog of one payee: only its name, which Edit cannot change.
// Enter moves to the next control.
class TfrmPayee : public EnterFocusDialog {
    Q_OBJECT
public:
    using RefuseName = ListEntryForm::RefuseName;

    TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtPayee;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

private:
    Prompts& prompts_;
    RefuseName refuse_;
};
