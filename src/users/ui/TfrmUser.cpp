/*
 * Collects a user name and a password typed twice, in one of two modes told apart by settings_.
 * Left empty, the dialog only checks the entry and the caller reads userName() and password()
 * after OK; filled, OK passes the password to settings_ before closing. Both constructors share
 * build(), and the second then fills in and locks what it must.
 */
#include "users/ui/TfrmUser.h"

#include "engine/EngineError.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

TfrmUser::TfrmUser(UiContext& ui, QWidget* parent) : EnterFocusDialog(parent), ui_(ui) {
    build();
}

TfrmUser::TfrmUser(UiContext& ui, const Database& db, const QString& userId, QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui) {
    // Marks the User Settings mode for OkBtnClick() and supplies the texts for the boxes below.
    settings_.emplace(db, userId);
    build();
    edtUser->setText(settings_->userName());
    edtUser->setEnabled(false);
    // Both boxes start with the same text, so they agree until one of them is edited.
    edtPassword->setText(settings_->initialText());
    edtRetype->setText(settings_->initialText());
    // build() put the focus on the name box, which is disabled by now.
    edtPassword->setFocus();
}

void TfrmUser::build() {
    setObjectName(QStringLiteral("TfrmUser"));
    setWindowTitle(QStringLiteral("User"));
    auto* form = new QFormLayout;
    auto addRow = [&](const char* name, const QString& label, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        Hint::set(edit, hint);
        auto* l = new QLabel(label, this);
        // The buddy makes the letter after & in the label, such as Alt+P for "&Password", jump to
        // this box.
        l->setBuddy(edit);
        form->addRow(l, edit);
        return edit;
    };
    edtUser = addRow("edtUser", QStringLiteral("&User"), QStringLiteral("User"));
    // Longer input is cut, so userName() never returns more than 30 characters.
    edtUser->setMaxLength(30);
    edtPassword = addRow("edtPassword", QStringLiteral("&Password"), QStringLiteral("Password"));
    edtRetype = addRow("edtRetype", QStringLiteral("&Retype"), QStringLiteral("Retype Password"));
    makePasswordBox(edtPassword);
    makePasswordBox(edtRetype);

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &TfrmUser::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmUser::CancelBtnClick);
    noDefaultButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtUser->setFocus();
}

QString TfrmUser::userName() const {
    return edtUser->text();
}

QString TfrmUser::password() const {
    return edtPassword->text();
}

void TfrmUser::OkBtnClick() {
    const QString refusal =
        UserStore::checkEntry(edtUser->text(), edtPassword->text(), edtRetype->text());
    // An empty text means the entry was accepted; otherwise it is the reason to show, and the
    // dialog stays open. The check runs in both modes, before anything is stored.
    if (!refusal.isEmpty()) {
        ui_.prompts.message(refusal, Prompts::Icon::Error);
        return;
    }
    if (settings_) {
        try {
            // Comes before accept(): if storing throws, the error is shown and the dialog stays
            // open with its input.
            settings_->ok(edtPassword->text(), edtRetype->text());
        } catch (const EngineError& e) {
            ui_.prompts.error(e.message());
            return;
        } catch (const std::runtime_error& e) {
            ui_.prompts.error(QString::fromUtf8(e.what()));
            return;
        }
    }
    accept();
}

void TfrmUser::CancelBtnClick() {
    // The qualified call goes straight to QDialog's version and passes over any override in
    // between.
    QDialog::reject();
}

bool TfrmUser::runUserSettings(UiContext& ui, const Database& db, const QString& userId,
                               QWidget* parent) {
    TfrmUser dialog(ui, db, userId, parent);
    return ui.modal.run(dialog) == QDialog::Accepted;
}
