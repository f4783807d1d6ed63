#pragma once

#include "transactions/ui/ListGridLook.h"
#include "users/ui/EnterFocusDialog.h"

#include <QList>

class Database;
class DateBox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class TransactionEditor;
struct UiContext;

// The transaction editor's dialog, "Add Transaction" or "Edit Transaction".
// It moves values between its controls and the TransactionEditor, which holds
// every rule; the command that opened it finishes the row after OK.
class TfrmTransaction : public EnterFocusDialog {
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

    QRadioButton* rbExpense;
    QRadioButton* rbIncome;
    QLabel* lblDate;
    DateBox* edtDate;
    QLabel* lblPayType;
    QComboBox* cboPayType;
    QLabel* lblCheckNo;
    QSpinBox* edtCheckNo;
    QLabel* lblPayee;
    QComboBox* cboPayee;
    QLabel* lblMemo;
    QComboBox* cboMemo;
    QLabel* lblAmount;
    QLineEdit* edtAmount;
    QLabel* lblCleared;
    DateBox* edtCleared;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnPayType;
    QPushButton* btnPayee;
    QPushButton* btnMemo;
    QCheckBox* chkRepeat;
    QMenu* popMenu;
    QList<QAction*> miFirstField; // Date, Pay Type, Payee, Memo, Amount, Expense/Income
    QAction* miNewPayee;
    QAction* miNewMemo;

    // Handlers.
    void rbIncomeClick();
    void cboPayTypeChange();
    void cboPayTypeExit();
    // Leaving the payee or memo box: a text not in the list is added (after the
    // prompt when it is on); false when the user refused it.
    bool cboPayeeExit();
    bool cboMemoExit();
    void btnOkClick();
    void btnPayTypeClick();
    void btnPayeeClick();
    void btnMemoClick();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void readSettings();
    void writeSettings();
    QWidget* controlFor(const QString& caption) const;

    void fillPayTypes();
    void fillPayees();
    void fillMemos();
    void showFields();
    void showAmount();
    void updateEnabled();
    void readAmount();
    bool readDates();
    void afterListWindow();
    // Runs the exit handler of a box whose text was typed but not yet taken.
    bool takePendingTexts();

    UiContext& ui_;
    const Database& db_;
    TransactionEditor& editor_;
    ListGridLook look_;
    QStandardItemModel* memoModel_ = nullptr;
    QWidget* firstField_ = nullptr;
    bool filling_ = false;
};
