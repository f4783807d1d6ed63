/*
 * Shows the pay types in a grid window and runs the add, edit and delete actions on them. Every
 * action goes through list_, while load() turns its entries into grid rows for the base window.
 * Adding and editing run a TfrmPayType modally and change the list only after the dialog was
 * accepted.
 */
#include "transactions/ui/TfrmPayTypes.h"

#include "platform/ui/UiContext.h"
#include "transactions/ui/TfrmPayType.h"

#include <QCheckBox>
#include <QLineEdit>

TfrmPayTypes::TfrmPayTypes(UiContext& ui, const Database& db, QWidget* parent)
    : ListWindow(ui, db,
                 {QStringLiteral("Pay Types"),
                  {{QStringLiteral("PayType"), 18, QStringLiteral("Pay Type")},
                   {QStringLiteral("Default"), 8, QStringLiteral("Default")},
                   {QStringLiteral("Cleared"), 5, QStringLiteral("Cleared")}},
                  {1, 2},
                  false,
                  {QStringLiteral("Add New Pay Type"), QStringLiteral("Delete Selected Pay Type"),
                   QStringLiteral("Edit Selected Pay Type"), QStringLiteral("Close Pay Types"),
                   QStringLiteral("Delete All Unused Pay Types")},
                  QStringLiteral("Delete Unused Pay Types"),
                  QStringLiteral("Pay Types Grid"),
                  QStringLiteral("Pay Types")},
                 parent),
      list_(db) {
    setObjectName(QStringLiteral("frmPayTypes"));
    // Called here and not left to the base constructor: load() is virtual and reads list_, and
    // neither the override nor the member can be used until the base is built.
    reload();
}

std::vector<ListTableModel::Row> TfrmPayTypes::load() const {
    std::vector<ListTableModel::Row> rows;
    // The cells must keep the order of the columns given to the constructor: name, default,
    // cleared.
    for (const PayType& p : list_.all())
        rows.push_back({p.id, {p.name, p.isDefault, p.cleared}});
    return rows;
}

QString TfrmPayTypes::addEntry() {
    TfrmPayType dialog(
        ui_.prompts, [this](const QString& name) { return list_.refuseNewName(name); }, this);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return {};
    return list_.create(dialog.edtPaytype->text(), dialog.chkDefault->isChecked(),
                        dialog.chkCleared->isChecked());
}

bool TfrmPayTypes::editEntry(const QString& id) {
    // An id that list_ does not find ends the edit before a dialog opens.
    const auto entry = list_.find(id);
    if (!entry)
        return false;
    // No name check is passed, because the name box is disabled below and list_.edit() gets only
    // the two flags.
    TfrmPayType dialog(ui_.prompts, {}, this);
    dialog.edtPaytype->setText(entry->name);
    dialog.edtPaytype->setEnabled(false);
    dialog.chkDefault->setChecked(entry->isDefault);
    dialog.chkCleared->setChecked(entry->cleared);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return false;
    list_.edit(id, dialog.chkDefault->isChecked(), dialog.chkCleared->isChecked());
    return true;
}

bool TfrmPayTypes::deleteEntry(const QString& id) {
    return list_.remove(id, ui_.prompts);
}

int TfrmPayTypes::deleteUnused() {
    return list_.deleteAllUnused(ui_.prompts);
}
