#include "transactions/ui/TfrmPayee.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayee::TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : EnterFocusDialog(parent), edtPayee(new QLineEdit(this)), prompts_(prompts),
      refuse_(std::move(refuse)) {
    setWindowTitle(QStringLiteral("Payee"));
    edtPayee->setObjectName(QStringLiteral("edtPayee"));
    edtPayee->setMaxLength(100);
    edtPayee->setMinimumWidth(260);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Payee"), edtPayee);
    ListEntryForm::addButtons(*this, *form, btnOk, btnCancel);
    noDefaultButtons();

    connect(btnOk, &QPushButton::clicked, this, &TfrmPayee::btnOkClick);
    setFixedSize(sizeHint());
}

void TfrmPayee::btnOkClick() {
    if (ListEntryForm::nameAccepted(prompts_, refuse_, edtPayee->text()))
        accept();
}
