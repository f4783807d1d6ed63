#pragma once

#include "transactions/ui/ListEntryForm.h"
#include <QDialog>

class Prompts;
class QLineEdit;
class QPushButton;

// The add/edit dialog of one memo: its text, fixed once created, and three
// free descriptions.
class TfrmMemo : public QDialog {
    Q_OBJECT
public:
    using RefuseName = ListEntryForm::RefuseName;

    TfrmMemo(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtMemo;
    QLineEdit* edtDesc1;
    QLineEdit* edtDesc2;
    QLineEdit* edtDesc3;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

private:
    Prompts& prompts_;
    RefuseName refuse_;
};
