/*
 * Asks who is using the program and hands back that user's id. run() first tries a login without a
 * dialog; otherwise it shows the window, whose handlers pass the selected index and the typed
 * password to session_ and turn its exceptions into error prompts. The names in the box come from
 * the same session_, so an index means the same user on both sides only while the box is refilled
 * after a user is added or deleted.
 */
#include "users/ui/TfrmLogin.h"

#include "engine/EngineError.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "users/ui/TfrmUser.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

TfrmLogin::TfrmLogin(UiContext& ui, const Database& db, QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui), session_(db, ui.settings, ui.prompts) {
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("Ledgerine User Login"));

    cboUser = new QComboBox(this);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->setEditable(false);
    cboUser->setMinimumContentsLength(20);
    Hint::set(cboUser, QStringLiteral("Select User"));
    DeleteUser1 = new QAction(QStringLiteral("Delete User"), cboUser);
    DeleteUser1->setObjectName(QStringLiteral("DeleteUser1"));
    Hint::set(DeleteUser1, QStringLiteral("Delete User"));
    cboUser->addAction(DeleteUser1);
    // With this policy Qt builds the right-click menu from the actions added to the box itself, so
    // DeleteUser1 has to be added to cboUser and not to the dialog.
    cboUser->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(DeleteUser1, &QAction::triggered, this, &TfrmLogin::DeleteUser1Click);

    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    Hint::set(edtPassword, QStringLiteral("Enter Password"));
    makePasswordBox(edtPassword);

    btnAddUser = new QPushButton(QStringLiteral("(F2)"), this);
    btnAddUser->setObjectName(QStringLiteral("btnAddUser"));
    Hint::set(btnAddUser, QStringLiteral("Add New User"));
    connect(btnAddUser, &QPushButton::clicked, this, &TfrmLogin::btnAddUserClick);
    auto* addKey = new QAction(this);
    addKey->setObjectName(QStringLiteral("actAddUser"));
    addKey->setShortcut(Qt::Key_F2);
    addKey->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget. Added to the dialog with window
    // context, F2 acts whichever box has the focus.
    addAction(addKey);
    connect(addKey, &QAction::triggered, this, &TfrmLogin::btnAddUserClick);

    auto* userLabel = new QLabel(QStringLiteral("&User"), this);
    userLabel->setBuddy(cboUser);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setBuddy(edtPassword);

    auto* grid = new QGridLayout;
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(cboUser, 0, 1);
    grid->addWidget(btnAddUser, 0, 2);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(edtPassword, 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &TfrmLogin::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmLogin::CancelBtnClick);
    noDefaultButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Keeps the dialog at the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs both session_ and cboUser, so it comes after the box has been built.
    fillUsers(session_.rememberedIndex());
    cboUser->setFocus();
}

void TfrmLogin::fillUsers(int select) {
    cboUser->clear();
    // The order must stay that of session_.names(), because the handlers send back only a
    // position: choosing the third name sends 2.
    cboUser->addItems(session_.names());
    // Set explicitly because adding items to an empty box makes Qt select the first one. With -1
    // no user is selected.
    cboUser->setCurrentIndex(select);
}

void TfrmLogin::showError(const QString& message) {
    ui_.prompts.error(message);
}

void TfrmLogin::OkBtnClick() {
    try {
        const std::optional<QString> id = session_.ok(cboUser->currentIndex(), edtPassword->text());
        // No id means no login: the dialog stays open for another try, with the typed password
        // still in its box.
        if (!id)
            return;
        // Stored before accept(), since run() reads it as soon as the dialog has closed.
        chosenUserId_ = *id;
    } catch (const EngineError& e) {
        return showError(e.message());
    } catch (const std::runtime_error& e) {
        return showError(QString::fromUtf8(e.what()));
    }
    accept();
}

void TfrmLogin::CancelBtnClick() {
    // Leaves chosenUserId_ unset; run() sees a result other than Accepted and returns empty.
    done(QDialog::Rejected);
}

void TfrmLogin::btnAddUserClick() {
    TfrmUser dialog(ui_, this);
    // Without a user id TfrmUser stores nothing itself. Its boxes keep their text after closing,
    // so name and password can still be read below.
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    try {
        // The new user must still be chosen before OK.
        if (session_.addUser(dialog.userName(), dialog.password()))
            fillUsers(-1);
    } catch (const EngineError& e) {
        showError(e.message());
    } catch (const std::runtime_error& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void TfrmLogin::DeleteUser1Click() {
    try {
        // The password box serves deletion too: its text goes along with the selected index. On
        // false the list and the selection stay as they are.
        if (session_.deleteUser(cboUser->currentIndex(), edtPassword->text()))
            fillUsers(-1);
    } catch (const EngineError& e) {
        showError(e.message());
    } catch (const std::runtime_error& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

std::optional<QString> TfrmLogin::run(UiContext& ui, const Database& db, QWidget* parent) {
    // Returns before any dialog is built, so an automatic login shows no window.
    if (const auto user = UserStore(db).autoLoginUser())
        return user->userId;
    TfrmLogin dialog(ui, db, parent);
    if (ui.modal.run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenUserId();
}
