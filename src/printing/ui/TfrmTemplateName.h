#pragma once

#include "users/ui/EnterFocusDialog.h"

class QLineEdit;
class QPushButton;
class Prompts;

// "Template Name": the name of a check template. A blank name is refused and
// the dialog stays open; the name is kept as typed.
class TfrmTemplateName : public EnterFocusDialog {
    Q_OBJECT
public:
    TfrmTemplateName(Prompts& prompts, const QString& name, QWidget* parent = nullptr);

    QLineEdit* edtTemplateName;
    QPushButton* btnOk;

    QString name() const;
    void btnOkClick();

private:
    Prompts& prompts_;
};
