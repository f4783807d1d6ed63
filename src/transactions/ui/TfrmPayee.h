#pragma once

#include "transactions/ui/ListEntryDialog.h"
#include "users/ui/EnterFocusDialog.h"

// The add/edit dialog of one payee: only its name, which Edit cannot change.
// Enter moves to the next control.
class TfrmPayee : public ListEntryDialog<EnterFocusDialog> {
    Q_OBJECT
public:
    TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtPayee;
};
