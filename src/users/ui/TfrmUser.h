#pragma once

#include "users/UserStore.h"
#include "users/ui/EnterFocusDialog.h"

#include <optional>

class Database;
class QLineEdit;
class QPushButton;
struct UiContext;

// The user dialog: a user name and a password typed twice. It adds a user from
// the login dialog, and as "User Settings" changes the logged-in user's
// password.
class TfrmUser : public EnterFocusDialog {
    Q_OBJECT
public:
    // Adding a user: empty boxes; the caller stores the user after OK.
    explicit TfrmUser(UiContext& ui, QWidget* parent = nullptr);
    // User Settings: the user's name, not editable; OK stores the password.
    TfrmUser(UiContext& ui, const Database& db, const QString& userId, QWidget* parent = nullptr);

    // "User Settings..." of the main window; true when closed with OK.
    static bool runUserSettings(UiContext& ui, const Database& db, const QString& userId,
                                QWidget* parent);

    QString userName() const;
    QString password() const;

    void OkBtnClick();
    void CancelBtnClick();

private:
    void build();

    UiContext& ui_;
    std::optional<UserSettingsEdit> settings_;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtRetype = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
