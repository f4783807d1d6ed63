#pragma once

#include "app/SortSetting.h"

#include <QDialog>
#include <QListWidget>

class QPushButton;
class QRadioButton;
class QToolButton;
class RegisterView;
struct UiContext;

// "Sort Order" list: its levels can be dragged to another place within it.
class SortOrderList : public QListWidget {
    Q_OBJECT
public:
    explicit SortOrderList(QWidget* parent = nullptr);

signals:
    // A level dropped on the level at beforeRow (or below the last level:
    // the row count).
    void levelDropped(int row, int beforeRow);

protected:
    void dropEvent(QDropEvent* event) override;
};

// "Sort": the sort dialog. OK stores the sort order at once and applies it to
// the register view; Cancel changes nothing.
class TfrmSort : public QDialog {
    Q_OBJECT
public:
    // sortSetting is the setting held by the main window; OK replaces it.
    TfrmSort(UiContext& ui, RegisterView& view, QString& sortSetting, QWidget* parent = nullptr);

    const SortDialogState& state() const { return state_; }

    void ForwardBtnClick();
    void BackBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void dropLevel(int row, int beforeRow);
    void btnOkClick();

private:
    // Refills both lists from the state and selects the given rows.
    void showState(int availableRow, int levelRow);

    UiContext& ui_;
    RegisterView& view_;
    QString& sortSetting_;
    SortDialogState state_;

    QListWidget* lstAvailable_;
    SortOrderList* lstSortOrder_;
    QRadioButton* rbAscending_;
    QRadioButton* rbDescending_;
    QToolButton* ForwardBtn_;
    QToolButton* BackBtn_;
    QToolButton* UpBtn_;
    QToolButton* DownBtn_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};
