#pragma once

#include "users/ui/EnterFocusDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;
struct UiContext;

// Asks for the password of an enciphered register file of the older version.
class TfrmImportPassword : public EnterFocusDialog {
    Q_OBJECT
public:
    explicit TfrmImportPassword(QWidget* parent = nullptr);

    // The entered password after OK; empty when the dialog was closed otherwise.
    static std::optional<QString> run(UiContext& ui, QWidget* parent);

    QLineEdit* edtPassword = nullptr;
    QPushButton* btnOk = nullptr;
};
