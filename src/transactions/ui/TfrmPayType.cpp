#include "transactions/ui/TfrmPayType.h"

#include "platform/Prompts.h"
#include "platform/ui/Hint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayType::TfrmPayType(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : QDialog(parent), edtPaytype(new QLineEdit(this)),
      chkDefault(new QCheckBox(QStringLiteral("&Default"), this)),
      chkCleared(new QCheckBox(QStringLiteral("&Cleared"), this)),
      btnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)), prompts_(prompts),
      refuse_(std::move(refuse)) {
    setWindowTitle(QStringLiteral("Pay Type"));
    edtPaytype->setObjectName(QStringLiteral("edtPaytype"));
    edtPaytype->setMaxLength(30);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    Hint::set(chkDefault, QStringLiteral("Default Pay Type"));
    chkCleared->setObjectName(QStringLiteral("chkCleared"));
    Hint::set(chkCleared, QStringLiteral("Default to Cleared"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Pay Type"), edtPaytype);
    form->addRow(chkDefault);
    form->addRow(chkCleared);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &TfrmPayType::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void TfrmPayType::btnOkClick() {
    if (refuse_) {
        if (const QString refusal = refuse_(edtPaytype->text()); !refusal.isEmpty()) {
            prompts_.error(refusal);
            return;
        }
    }
    accept();
}
