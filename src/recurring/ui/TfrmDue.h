#pragma once

#include "recurring/DueList.h"
#include "transactions/ui/ListGridLook.h"

#include <QDialog>
#include <functional>
#include <vector>

class Database;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class RecurringGridModel;
struct UiContext;

// "Due Transactions": the due items of the open file, unreviewed or reviewed.
// Closing it, however it is closed, marks the rows it showed unreviewed as
// reviewed and posts the selected rows into the register.
class TfrmDue : public QDialog {
    Q_OBJECT
public:
    // Runs after rows were posted, with the last one posted: the register is
    // refreshed and that row selected.
    using AfterPost = std::function<void(const QString& lastRegisterId)>;

    TfrmDue(UiContext& ui, const Database& db, const QString& userId, const QString& fileId,
            const ListGridLook& look, QWidget* parent = nullptr);
    ~TfrmDue() override;

    void setAfterPost(AfterPost afterPost) { afterPost_ = std::move(afterPost); }
    void setClock(std::function<QDate()> clock) { clock_ = std::move(clock); }

    // Reads the due items (qryDue) and shows those of the chosen kind.
    void openQuery();

    QTableView* gridDue;
    QGroupBox* RadioGroup1;
    QRadioButton* rbUnreviewed;
    QRadioButton* rbReviewed;
    QPushButton* btnClose;
    QMenu* popMenu;
    QAction* miDelete;

    // Handlers.
    void RadioGroup1Click();
    void gridDueTitleButtonClick(int column);
    void Delete2Click();

    RecurringGridModel* model() const { return model_; }
    DueList& list() { return list_; }
    // The rows shown, in grid order.
    const std::vector<DueEntry>& shown() const { return shown_; }

    // FormClose: marks reviewed, posts the selection; stays open when the
    // posting failed.
    void done(int result) override;

private:
    void showRows(const QString& selectId = {});
    QStringList selectedIds() const;
    QDate today() const { return clock_ ? clock_() : QDate::currentDate(); }
    void saveSettings();

    UiContext& ui_;
    const Database& db_;
    QString fileId_;
    DueList list_;
    ListGridLook look_;
    RecurringGridModel* model_;
    std::vector<DueEntry> all_;
    std::vector<DueEntry> shown_;
    AfterPost afterPost_;
    std::function<QDate()> clock_;
};
