#pragma once

#include "transactions/ui/ListEntryForm.h"
#include <QDialog>

class Prompts;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The add/edit dialog of one pay type. In Add, OK refuses a name that the list
// has already; in Edit, the name cannot be changed.
class TfrmPayType : public QDialog {
    Q_OBJECT
public:
    // The refusal for a new name, empty when it may be added.
    using RefuseName = ListEntryForm::RefuseName;

    TfrmPayType(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtPaytype;
    QCheckBox* chkDefault;
    QCheckBox* chkCleared;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

private:
    Prompts& prompts_;
    RefuseName refuse_;
};
