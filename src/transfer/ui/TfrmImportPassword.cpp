/*
 * Builds a small dialog with one password box and an Ok button, and returns the typed text as an
 * optional. The static run() creates the dialog on the stack, so it lives for just one question.
 */
#include "transfer/ui/TfrmImportPassword.h"

#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportPassword::TfrmImportPassword(QWidget* parent) : EnterFocusDialog(parent) {
    setObjectName(QStringLiteral("TfrmImportPassword"));
    setWindowTitle(QStringLiteral("Enter Password"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    makePasswordBox(edtPassword);
    Hint::set(edtPassword, QStringLiteral("Enter Import File Password|Enter Import File Password"));
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    noDefaultButtons();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtPassword);
    layout->addLayout(buttons);
    setMinimumWidth(260);
    edtPassword->setFocus();
}

std::optional<QString> TfrmImportPassword::run(UiContext& ui, QWidget* parent) {
    TfrmImportPassword dialog(parent);
    if (ui.modal.run(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Ok does not check the box: pressing it with nothing typed returns an optional that holds an
    // empty string. Callers must tell that apart from nullopt, which means the dialog ended
    // without Ok.
    return dialog.edtPassword->text();
}
