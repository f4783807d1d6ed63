#pragma once

#include "users/LoginSession.h"
#include "users/ui/EnterFocusDialog.h"

#include <optional>

class Database;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
struct UiContext;

// The login dialog: choose a user, type the password, add (F2) or delete
// users. OK closes with the chosen user; Cancel means the program ends.
class TfrmLogin : public EnterFocusDialog {
    Q_OBJECT
public:
    TfrmLogin(UiContext& ui, const Database& db, QWidget* parent = nullptr);

    // The login step of the start: the only user without a password goes
    // straight in; otherwise the dialog asks. Empty when the program is to
    // end.
    static std::optional<QString> run(UiContext& ui, const Database& db, QWidget* parent);

    // The user chosen with OK.
    const QString& chosenUserId() const { return chosenUserId_; }

    void OkBtnClick();
    void CancelBtnClick();
    void btnAddUserClick();
    void DeleteUser1Click();

protected:
    void cancelRequested() override { CancelBtnClick(); }

private:
    void fillUsers(int select);
    void showError(const QString& message);

    UiContext& ui_;
    LoginSession session_;
    QString chosenUserId_;
    QComboBox* cboUser = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnAddUser = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QAction* DeleteUser1 = nullptr;
};
