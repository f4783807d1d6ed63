#pragma once

#include "printing/checks/PositivePay.h"

#include <QDate>
#include <QDialog>

class Database;
class DateBox;
class QComboBox;
class QListWidget;
class QPushButton;
struct UiContext;

// "Positive Pay": the period, the column order and the date form of the
// issued-check file for the bank. OK asks where to save it and writes it; the
// column order and date form are remembered for the next time.
class TfrmPositivePay : public QDialog {
    Q_OBJECT
public:
    TfrmPositivePay(UiContext& ui, const Database& db, QString fileId, QWidget* parent = nullptr);

    static void run(UiContext& ui, const Database& db, const QString& fileId, QWidget* parent);

    DateBox* edtFrom;
    DateBox* edtTo;
    QListWidget* lstColumns;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QComboBox* cboDateFormat;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    PositivePay::Layout layout() const;
    void btnUpClick() { moveColumn(-1); }
    void btnDownClick() { moveColumn(1); }
    void btnOkClick();

private:
    void moveColumn(int by);

    UiContext& ui_;
    const Database& db_;
    QString fileId_;
};
