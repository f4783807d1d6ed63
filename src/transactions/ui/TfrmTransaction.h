#pragma once

#include "transactions/TransactionEditor.h"
#include "transactions/ui/EntryDialog.h"
#include "transactions/ui/ListGridLook.h"

#include <QList>

class Database;
class DateBox;
class QAction;
class QCheckBox;
class QMenu;
class QSpinBox;
struct UiContext;

// The transaction editor's dialog, "Add Transaction" or "Edit Transaction".
// It moves values between its controls and the TransactionEditor, which holds
// every rule; the command that opened it finishes the row after OK.
class TfrmTransaction : public EntryDialog<TransactionEditor> {
    Q_OBJECT
public:
    TfrmTransaction(UiContext& ui, const Database& db, TransactionEditor& editor,
                    QWidget* parent = nullptr);

    // The look the list windows opened from here take.
    void setListLook(const ListGridLook& look) { look_ = look; }
    void setRepeat(bool on);
    bool repeat() const;

    // The control that has the focus when the dialog opens ("Active Control").
    QWidget* firstField() const { return firstField_; }

    QLabel* lblDate;
    DateBox* edtDate;
    QLabel* lblCheckNo;
    QSpinBox* edtCheckNo;
    QLabel* lblCleared;
    DateBox* edtCleared;
    QCheckBox* chkRepeat;
    QMenu* popMenu;
    QList<QAction*> miFirstField; // Date, Pay Type, Payee, Memo, Amount, Expense/Income
    QAction* miNewPayee;
    QAction* miNewMemo;

    // Handlers.
    void cboPayTypeChange();
    void cboPayTypeExit() override;

protected:
    void updateEnabled() override;
    void writeSettings() override;
    bool takePendingTexts() override;

private:
    void buildControls();
    void buildMenu();
    void readSettings();
    QWidget* controlFor(const QString& caption) const;
    void showFields();
    bool readDates();

    QWidget* firstField_ = nullptr;
};
