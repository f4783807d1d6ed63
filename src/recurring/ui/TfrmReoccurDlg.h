#pragma once

#include "transactions/ui/ListGridLook.h"
#include "users/ui/EnterFocusDialog.h"

class Database;
class DateBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ReoccurEditor;
struct UiContext;

// "Add Reoccurring Transaction" or "Edit Reoccurring Transaction". It moves
// values between its controls and the ReoccurEditor, which holds every rule;
// the window that opened it posts the row after OK.
class TfrmReoccurDlg : public EnterFocusDialog {
    Q_OBJECT
public:
    TfrmReoccurDlg(UiContext& ui, const Database& db, ReoccurEditor& editor,
                   const ListGridLook& look, QWidget* parent = nullptr);

    QLabel* lblNextDate;
    DateBox* edtNextDate;
    QLabel* lblPayType;
    QComboBox* cboPayType;
    QLabel* lblRepeat;
    QComboBox* cboRepeat;
    QLabel* lblDaysBefore;
    QSpinBox* edtDaysBefore;
    QLabel* lblFile;
    QComboBox* cboFile;
    QLabel* lblPayee;
    QComboBox* cboPayee;
    QLabel* lblMemo;
    QComboBox* cboMemo;
    QLabel* lblAmount;
    QLineEdit* edtAmount;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QRadioButton* rbExpense;
    QRadioButton* rbIncome;
    QPushButton* btnPayType;
    QPushButton* btnPayee;
    QPushButton* btnMemo;

    // Handlers.
    void rbIncomeClick();
    // Leaving the payee or memo box: a text not in the list is added (after
    // the prompt when it is on); false when the user refused it.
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
    void readSettings();
    void writeSettings();
    void fillPayTypes();
    void fillFiles();
    void fillPayees();
    void fillMemos();
    void showFields();
    void showAmount();
    void updateEnabled();
    void readAmount();
    void readNextDate();
    bool takePendingTexts();
    void afterListWindow();

    UiContext& ui_;
    const Database& db_;
    ReoccurEditor& editor_;
    ListGridLook look_;
    bool filling_ = false;
};
