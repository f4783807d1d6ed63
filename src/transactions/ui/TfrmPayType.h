#pragma once

#include "transactions/ui/ListEntryDialog.h"

#include <QDialog>

class QCheckBox;

// The add/edit dialog of one pay type. In Add, OK refuses a name that the list
// has already; in Edit, the name cannot be changed.
class TfrmPayType : public ListEntryDialog<QDialog> {
    Q_OBJECT
public:
    TfrmPayType(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtPaytype;
    QCheckBox* chkDefault;
    QCheckBox* chkCleared;
};
