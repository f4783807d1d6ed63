#pragma once

#include "recurring/ReoccurList.h"
#include "transactions/ui/ListGridLook.h"

#include <QDialog>
#include <vector>

class Database;
class QAction;
class QMenu;
class QTableView;
class RecurringGridModel;
class ReoccurEditor;
struct UiContext;

// "Reoccurring Transactions": the logged-in user's recurring items of all
// files, with Add, Edit and Delete.
class TfrmReoccur : public QDialog {
    Q_OBJECT
public:
    TfrmReoccur(UiContext& ui, const Database& db, const QString& userId, const ListGridLook& look,
                QWidget* parent = nullptr);
    ~TfrmReoccur() override;

    // Reads the items (qryReoccur).
    void openQuery();

    QAction* btnAdd;
    QAction* btnEdit;
    QAction* btnDelete;
    QAction* btnClose;
    QTableView* gridReoccur;
    QMenu* popMenu;

    // Handlers.
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void gridReoccurTitleButtonClick(int column);

    RecurringGridModel* model() const { return model_; }
    ReoccurList& list() { return list_; }
    QString currentId() const;
    bool selectId(const QString& id);

    void done(int result) override;

private:
    // Reads the query again and goes to the row with that identifier, else
    // the first row.
    void reopen(const QString& id);
    // Shows the dialog on the prepared editor; posts the row after OK.
    bool runDialog(ReoccurEditor& editor);

    UiContext& ui_;
    const Database& db_;
    QString userId_;
    ReoccurList list_;
    ListGridLook look_;
    RecurringGridModel* model_;
};
