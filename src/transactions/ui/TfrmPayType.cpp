/*
 * Builds the dialog for one pay type: a name box of at most 30 characters, two check boxes and the
 * shared buttons below them. It neither loads nor stores a pay type; the caller fills the public
 * controls before running it and reads them back after OK.
 */
#include "transactions/ui/TfrmPayType.h"

#include "platform/ui/Hint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmPayType::TfrmPayType(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : ListEntryDialog(prompts, std::move(refuse), parent), edtPaytype(new QLineEdit(this)),
      chkDefault(new QCheckBox(QStringLiteral("&Default"), this)),
      chkCleared(new QCheckBox(QStringLiteral("&Cleared"), this)) {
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
    addButtons(*form, edtPaytype);
    btnOk->setDefault(true);

    // Fixed last, since the size hint has to count the rows and buttons already in the form.
    setFixedSize(sizeHint());
}
