#pragma once

#include <QDialog>
#include <functional>

class Prompts;
class QLineEdit;
class QPushButton;

// The add/edit dialog of one memo: its text, fixed once created, and three
// free descriptions.
class TfrmMemo : public QDialog {
    Q_OBJECT
public:
    using RefuseName = std::function<QString(const QString&)>;

    TfrmMemo(Prompts& prompts, RefuseName refuse, QWidget* parent = nullptr);

    QLineEdit* edtMemo;
    QLineEdit* edtDesc1;
    QLineEdit* edtDesc2;
    QLineEdit* edtDesc3;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();

private:
    Prompts& prompts_;
    RefuseName refuse_;
};
