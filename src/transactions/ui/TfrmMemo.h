#pragma once

#include "transactions/ui/ListEntryDialog.h"

#include <QDialog>

// The add/edit dialog of one memo: its text, fixed once created, and three
// free descriptions.
class TfrmMemo : public ListEntryDialog<QDialog> {
    Q_OBJECT
public:
    TfrmMemo(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtMemo;
    QLineEdit* edtDesc1;
    QLineEdit* edtDesc2;
    QLineEdit* edtDesc3;
};
