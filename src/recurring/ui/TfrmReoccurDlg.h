#pragma once

#include "recurring/ReoccurEditor.h"
#include "transactions/ui/EntryDialog.h"
#include "transactions/ui/ListGridLook.h"

class Database;
class DateBox;
class QSpinBox;
struct UiContext;

// "Add Reoccurring Transaction" or "Edit Reoccurring Transaction". It moves
// values between its controls and the ReoccurEditor, which holds every rule;
// the window that opened it posts the row after OK.
class TfrmReoccurDlg : public EntryDialog<ReoccurEditor> {
    Q_OBJECT
public:
    TfrmReoccurDlg(UiContext& ui, const Database& db, ReoccurEditor& editor,
                   const ListGridLook& look, QWidget* parent = nullptr);

    QLabel* lblNextDate;
    DateBox* edtNextDate;
    QLabel* lblRepeat;
    QComboBox* cboRepeat;
    QLabel* lblDaysBefore;
    QSpinBox* edtDaysBefore;
    QLabel* lblFile;
    QComboBox* cboFile;

protected:
    void updateEnabled() override;
    void reloadOwnLists() override;
    void writeSettings() override;
    bool takePendingTexts() override;
    void afterOk() override;

private:
    void buildControls();
    void readSettings();
    void showFields();
    void readNextDate();
};
