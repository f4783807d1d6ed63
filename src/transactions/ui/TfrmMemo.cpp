/*
 * Lays out the form for one memo, with length limits of 100 characters for its text and 50 for a
 * description, and leaves the OK and Cancel handling to ListEntryDialog.
 */
#include "transactions/ui/TfrmMemo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmMemo::TfrmMemo(Prompts& prompts, RefuseName refuse, QWidget* parent)
    : ListEntryDialog(prompts, std::move(refuse), parent), edtMemo(new QLineEdit(this)),
      edtDesc1(new QLineEdit(this)), edtDesc2(new QLineEdit(this)), edtDesc3(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Memo"));
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaxLength(100);
    edtMemo->setMinimumWidth(260);
    int n = 1;
    for (QLineEdit* d : {edtDesc1, edtDesc2, edtDesc3}) {
        d->setObjectName(QStringLiteral("edtDesc%1").arg(n++));
        d->setMaxLength(50);
    }

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Memo"), edtMemo);
    form->addRow(QStringLiteral("Description &1"), edtDesc1);
    form->addRow(QStringLiteral("Description &2"), edtDesc2);
    form->addRow(QStringLiteral("Description &3"), edtDesc3);
    // edtMemo is the box whose text OK passes to refuse. btnOk is null until this call, so
    // setDefault must follow it.
    addButtons(*form, edtMemo);
    btnOk->setDefault(true);

    // Taken last, so that the size hint covers the finished form.
    setFixedSize(sizeHint());
}
