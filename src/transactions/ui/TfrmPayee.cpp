#include "transactions/ui/TfrmPayee.h"

#include "platform/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayee::TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : EnterFocusDialog(parent), edtPayee(new QLineEdit(this)),
      btnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)), prompts_(prompts),
      refuse_(std::move(refuse)) {
    setWindowTitle(QStringLiteral("Payee"));
    edtPayee->setObjectName(QStringLiteral("edtPayee"));
    edtPayee->setMaxLength(100);
    edtPayee->setMinimumWidth(260);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Payee"), edtPayee);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    noDefaultButtons();

    connect(btnOk, &QPushButton::clicked, this, &TfrmPayee::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TfrmPayee::btnOkClick() {
    if (refuse_) {
        if (const QString refusal = refuse_(edtPayee->text()); !refusal.isEmpty()) {
            prompts_.error(refusal);
            return;
        }
    }
    accept();
}
