#pragma once

#include "platform/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// What the pay type, payee and memo dialogs share: the OK and Cancel row at the
// foot of the form, and OK's check of a new name. Base is the dialog class the
// window builds on (QDialog, or a dialog where Enter moves to the next field).
template <typename Base> class ListEntryDialog : public Base {
public:
    // The refusal for a new name, empty when it may be added.
    using RefuseName = std::function<QString(const QString&)>;

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // OK: a name refuse has something against is refused with its message.
    void btnOkClick() {
        if (refuse_) {
            if (const QString refusal = refuse_(nameBox_->text()); !refusal.isEmpty()) {
                prompts_.error(refusal);
                return;
            }
        }
        this->accept();
    }

protected:
    ListEntryDialog(Prompts& prompts, RefuseName refuse, QWidget* parent)
        : Base(parent), prompts_(prompts), refuse_(std::move(refuse)) {}

    // Adds OK ("btnOk") and Cancel ("btnCancel") on a row of their own,
    // right-aligned, at the foot of form; OK checks the name in nameBox.
    void addButtons(QFormLayout& form, QLineEdit* nameBox) {
        nameBox_ = nameBox;
        btnOk = new QPushButton(QStringLiteral("&Ok"), this);
        btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(btnOk);
        buttons->addWidget(btnCancel);
        form.addRow(buttons);
        QObject::connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
        QObject::connect(btnCancel, &QPushButton::clicked, this, [this] { this->reject(); });
    }

private:
    Prompts& prompts_;
    RefuseName refuse_;
    QLineEdit* nameBox_ = nullptr;
};
