#include "transactions/ui/TfrmPayType.h"

#include "platform/ui/Hint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayType::TfrmPayType(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : QDialog(parent), edtPaytype(new QLineEdit(this)),
      chkDefault(new QCheckBox(QStringLiteral("&Default"), this)),
      chkCleared(new QCheckBox(QStringLiteral("&Cleared"), this)), prompts_(prompts),
      refuse_(std::move(refuse)) {
    setWindowTitle(QStringLiteral("Pay Type"));
    edtPaytype->setObjectName(QStringLiteral("edtPaytype"));
    edtPaytype->setMaxLength(30);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    Hint::set(chkDefault, QStringLiteral("Default Pay Type"));
    chkCleared->setObjectName(QStringLiteral("chkCleared"));
    Hint::set(chkCleared, QStringLiteral("Default to Cleared"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Pay Type"), edtPaytype);
    form->addRow(chkDefault);
    form->addRow(chkCleared);
    ListEntryForm::addButtons(*this, *form, btnOk, btnCancel);
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &TfrmPayType::btnOkClick);
    setFixedSize(sizeHint());
}

void TfrmPayType::btnOkClick() {
    if (ListEntryForm::nameAccepted(prompts_, refuse_, edtPaytype->text()))
        accept();
}
