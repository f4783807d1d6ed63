/*
 * Builds the button row of an entry form and puts a new name to a check the caller supplies, as
 * free functions that need no particular dialog class.
 */
#include "transactions/ui/ListEntryForm.h"

#include "platform/Prompts.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace ListEntryForm {

void addButtons(QDialog& dialog, QFormLayout& form, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form.addRow(buttons);
    // ok is handed back unconnected, so the caller can run nameAccepted before it accepts the
    // dialog.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

bool nameAccepted(Prompts& prompts, const RefuseName& refuse, const QString& name) {
    // Calling an empty std::function throws std::bad_function_call, so this test must come first.
    if (!refuse)
        return true;
    const QString refusal = refuse(name);
    if (refusal.isEmpty())
        return true;
    prompts.error(refusal);
    return false;
}

} // namespace ListEntryForm
