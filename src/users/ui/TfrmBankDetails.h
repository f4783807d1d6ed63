#pragma once

#include "users/BankDetails.h"
#include "users/ui/EnterFocusDialog.h"

class Database;
class QLineEdit;
class QPushButton;
struct UiContext;

// The bank details of a register file, for checks on blank stock. The routing
// and account numbers are shown masked but for their last four digits; a box
// left as shown keeps the stored number, anything typed replaces it.
class TfrmBankDetails : public EnterFocusDialog {
    Q_OBJECT
public:
    TfrmBankDetails(UiContext& ui, const Database& db, QString fileId, QWidget* parent = nullptr);

    // Shows the dialog; OK stores the details. True when they were stored.
    static bool run(UiContext& ui, const Database& db, const QString& fileId, QWidget* parent);

    // What the boxes hold, the numbers left as shown taken from the store.
    BankDetails entered() const;

    void OkBtnClick();

private:
    UiContext& ui_;
    const Database& db_;
    QString fileId_;
    BankDetails stored_;
    QLineEdit* edtHolder = nullptr;
    QLineEdit* edtHolderAddress = nullptr;
    QLineEdit* edtBankName = nullptr;
    QLineEdit* edtBankAddress = nullptr;
    QLineEdit* edtFractional = nullptr;
    QLineEdit* edtRouting = nullptr;
    QLineEdit* edtAccount = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
