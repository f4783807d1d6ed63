#pragma once

#include "platform/GridLayoutStore.h"
#include "transactions/ui/ListGridLook.h"
#include "transactions/ui/ListTableModel.h"

#include <QDialog>
#include <vector>

class Database;
class QAction;
class QMenu;
class QRadioButton;
class QTableView;
struct UiContext;

// What the pay type, payee and memo windows share: a read-only grid with
// whole-row selection over the list, a tool bar and a context menu with Add,
// Delete, Edit, Close and Delete All Unused, for payees and memos an
// Income/Expense choice, and the placement and grid layout kept in the
// settings file.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    struct Shape {
        QString caption;
        QList<GridColumn> columns; // field, width in characters, title
        QList<int> checkColumns;   // shown as check boxes
        bool hasSide = false;
        QStringList hints; // Add, Delete, Edit, Close, Delete All Unused
        QString deleteUnusedCaption;
        QString gridSection;
        QString placementKey;
    };

    ~ListWindow() override;

    void setLook(const ListGridLook& look);
    // The side shown (payees and memos); new entries take it.
    void setExpense(bool expense);
    bool expenseChosen() const;

    QTableView* grid() const { return grid_; }
    ListTableModel* model() const { return model_; }
    QRadioButton* rbExpense() const { return rbExpense_; }
    QRadioButton* rbIncome() const { return rbIncome_; }
    QString selectedId() const;
    bool selectId(const QString& id);
    int rowCount() const { return model_->rowCount(); }

    // Commands of the tool bar, menu and grid.
    void AddBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void btnDeleteAllClick();

    void done(int result) override;

protected:
    ListWindow(UiContext& ui, const Database& db, Shape shape, QWidget* parent);

    // Reads the window's query: its rows in list order, filtered to the side.
    virtual std::vector<ListTableModel::Row> load() const = 0;
    // Runs the add dialog and posts the new entry; its identifier, or empty.
    virtual QString addEntry() = 0;
    // Runs the edit dialog on the entry and posts it; false when cancelled.
    virtual bool editEntry(const QString& id) = 0;
    virtual bool deleteEntry(const QString& id) = 0;
    virtual int deleteUnused() = 0;

    bool hasSide() const { return shape_.hasSide; }
    void reload(const QString& selectId = {});

    UiContext& ui_;
    const Database& db_;

private:
    // Runs a command, showing an engine error with its own text.
    template <typename F> void guarded(F&& f);
    void rbIncomeClick();

    Shape shape_;
    QTableView* grid_;
    ListTableModel* model_;
    QRadioButton* rbIncome_ = nullptr;
    QRadioButton* rbExpense_ = nullptr;
    QMenu* menu_;
};
