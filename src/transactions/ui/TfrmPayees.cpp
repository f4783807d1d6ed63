/*
 * Shows the payees of one side, expense or income, and runs the add, edit and delete actions on
 * them. expenseChosen() tells the side: load() uses it to pick the rows, and addEntry() to place a
 * new payee. Editing and deleting one payee go by its id alone.
 */
#include "transactions/ui/TfrmPayees.h"

#include "platform/ui/UiContext.h"
#include "transactions/ui/TfrmPayee.h"

#include <QLineEdit>

TfrmPayees::TfrmPayees(UiContext& ui, const Database& db, QWidget* parent)
    : ListWindow(ui, db,
                 {QStringLiteral("Payees"),
                  {{QStringLiteral("Payee"), 30, QStringLiteral("Payee")}},
                  {},
                  true,
                  {QStringLiteral("Add New Payee"), QStringLiteral("Delete Selected Payee"),
                   QStringLiteral("Edit Selected Payee"), QStringLiteral("Close Payees"),
                   QStringLiteral("Delete All Unused Payees")},
                  QStringLiteral("Delete Unused Payees"),
                  QStringLiteral("Payees Grid"),
                  QStringLiteral("Payees")},
                 parent),
      list_(db) {
    setObjectName(QStringLiteral("frmPayees"));
    // Only from here on can list_ and this class's load() be used, as the ListWindow base is built
    // before both.
    reload();
}

std::vector<ListTableModel::Row> TfrmPayees::load() const {
    std::vector<ListTableModel::Row> rows;
    for (const Payee& p : list_.all(expenseChosen()))
        rows.push_back({p.id, {p.name}});
    return rows;
}

QString TfrmPayees::addEntry() {
    // The side is read once, so that the name check during the dialog and create() after it cannot
    // use different sides.
    const bool expense = expenseChosen();
    TfrmPayee dialog(
        ui_.prompts,
        [this, expense](const QString& name) { return list_.refuseNewName(name, expense); }, this);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return {};
    return list_.create(dialog.edtPayee->text(), expense);
}

bool TfrmPayees::editEntry(const QString& id) {
    const auto entry = list_.find(id);
    if (!entry)
        return false;
    // Nothing of a payee can change: the dialog only shows its name.
    TfrmPayee dialog(ui_.prompts, {}, this);
    dialog.edtPayee->setText(entry->name);
    dialog.edtPayee->setEnabled(false);
    // OK gives true although nothing is written to list_.
    return ui_.modal.run(dialog) == QDialog::Accepted;
}

bool TfrmPayees::deleteEntry(const QString& id) {
    return list_.remove(id, ui_.prompts);
}

int TfrmPayees::deleteUnused() {
    return list_.deleteAllUnused(ui_.prompts);
}
