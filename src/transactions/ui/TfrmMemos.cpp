/*
 * Fills the shared list window with memos. The constructor describes the grid and its texts to
 * ListWindow, whose commands call back into the overrides here; these run the memo dialog where
 * input is needed and pass the work on to list_.
 */
#include "transactions/ui/TfrmMemos.h"

#include "platform/ui/UiContext.h"
#include "transactions/ui/TfrmMemo.h"

#include <QLineEdit>

// The column order here must match the order of the values in load, as the model pairs them by
// position. The empty list means no check-box columns, and true turns on the Income/Expense
// choice.
TfrmMemos::TfrmMemos(UiContext& ui, const Database& db, QWidget* parent)
    : ListWindow(ui, db,
                 {QStringLiteral("Memos"),
                  {{QStringLiteral("Memo"), 15, QStringLiteral("Memo")},
                   {QStringLiteral("Description1"), 15, QStringLiteral("Description 1")},
                   {QStringLiteral("Description2"), 15, QStringLiteral("Description 2")},
                   {QStringLiteral("Description3"), 15, QStringLiteral("Description 3")}},
                  {},
                  true,
                  {QStringLiteral("Add New Memo"), QStringLiteral("Delete Selected Memo"),
                   QStringLiteral("Edit Selected Memo"), QStringLiteral("Close Memos"),
                   QStringLiteral("Delete All Unused Memos")},
                  QStringLiteral("Delete Unused Memos"),
                  QStringLiteral("Memos Grid"),
                  QStringLiteral("Memos")},
                 parent),
      list_(db) {
    setObjectName(QStringLiteral("frmMemos"));
    // The first load belongs here, not in the base constructor: load is an override of this class
    // and reads list_, which is built after the base.
    reload();
}

std::vector<ListTableModel::Row> TfrmMemos::load() const {
    std::vector<ListTableModel::Row> rows;
    for (const Memo& m : list_.all(expenseChosen()))
        rows.push_back({m.id, {m.memo, m.description1, m.description2, m.description3}});
    return rows;
}

QString TfrmMemos::addEntry() {
    // The side is read once, so the name check and the new entry use the same one.
    const bool expense = expenseChosen();
    TfrmMemo dialog(
        ui_.prompts,
        [this, expense](const QString& text) { return list_.refuseNewName(text, expense); }, this);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return {};
    return list_.create(dialog.edtMemo->text(), expense, dialog.edtDesc1->text(),
                        dialog.edtDesc2->text(), dialog.edtDesc3->text());
}

bool TfrmMemos::editEntry(const QString& id) {
    const auto entry = list_.find(id);
    // False for an entry that is no longer found, which EditBtnClick treats like a cancel: no
    // reload.
    if (!entry)
        return false;
    // With no refuse function OK accepts straight away; the memo text is disabled below, so there
    // is no new name to check.
    TfrmMemo dialog(ui_.prompts, {}, this);
    dialog.edtMemo->setText(entry->memo);
    dialog.edtMemo->setEnabled(false);
    dialog.edtDesc1->setText(entry->description1);
    dialog.edtDesc2->setText(entry->description2);
    dialog.edtDesc3->setText(entry->description3);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return false;
    list_.editDescriptions(id, dialog.edtDesc1->text(), dialog.edtDesc2->text(),
                           dialog.edtDesc3->text());
    return true;
}

bool TfrmMemos::deleteEntry(const QString& id) {
    // The result decides whether DelBtnClick reloads the grid.
    return list_.remove(id, ui_.prompts);
}

int TfrmMemos::deleteUnused() {
    return list_.deleteAllUnused(ui_.prompts);
}
