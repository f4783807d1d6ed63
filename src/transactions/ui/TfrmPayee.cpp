/*
 * Builds the payee dialog: one name box of at most 100 characters above the shared buttons, fixed
 * at the size its form asks for once all rows are in.
 */
#include "transactions/ui/TfrmPayee.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayee::TfrmPayee(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : ListEntryDialog(prompts, std::move(refuse), parent), edtPayee(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Payee"));
    edtPayee->setObjectName(QStringLiteral("edtPayee"));
    edtPayee->setMaxLength(100);
    edtPayee->setMinimumWidth(260);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Payee"), edtPayee);
    addButtons(*form, edtPayee);
    noDefaultButtons();

    setFixedSize(sizeHint());
}
