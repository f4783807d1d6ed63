#pragma once

#include "reconcile/Reconciliation.h"

#include <QDialog>
#include <memory>

class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReconcileModel;
struct UiContext;

// "Reconcile": the open file's uncleared transactions up to a bank statement's
// date, each with a tick box, the cleared balance with the ticked ones and its
// difference to the statement's ending balance. Finish clears the ticked rows
// with the statement's date; Cancel changes nothing.
class TfrmReconcile : public QDialog {
    Q_OBJECT
public:
    TfrmReconcile(UiContext& ui, const Database& db, QString fileId, QWidget* parent = nullptr);
    ~TfrmReconcile() override;

    DateBox* edtStatementDate;
    QLineEdit* edtStatementBalance;
    QTableView* gridReconcile;
    QLabel* lblLastStatement;
    QLabel* lblCleared;
    QLabel* lblDifference;
    QPushButton* btnTickAll;
    QPushButton* btnUntickAll;
    QPushButton* btnFinish;
    QPushButton* btnCancel;

    // Offers the file's last statement (else today and the Bank total) and
    // lists its candidates. Throws EngineError.
    void openQuery();
    // Lists the candidates for the date typed; the ticks start empty.
    void reload();

    Reconciliation& reconciliation() { return rec_; }
    // Ticks or unticks the row as a click on its box does.
    void setTicked(int row, bool ticked);
    // Rows cleared by Finish.
    int clearedCount() const { return cleared_; }

    void btnFinishClick();

protected:
    void done(int result) override;

private:
    void updateTotals();
    std::optional<Money> statementBalance() const;

    UiContext& ui_;
    QString fileId_;
    Reconciliation rec_;
    ReconcileModel* model_;
    int cleared_ = 0;
};
