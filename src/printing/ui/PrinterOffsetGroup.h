#pragma once

#include <QGroupBox>

class Database;
class Prompts;
class QDoubleSpinBox;
class QPushButton;

// The "Printer Offset (mm)" group of Print Checks: the chosen template's
// printer alignment, millimetres right and down, stored as it is changed, and
// the button that prints the page to measure it with (its owner answers it).
class PrinterOffsetGroup : public QGroupBox {
    Q_OBJECT
public:
    PrinterOffsetGroup(Prompts& prompts, const Database& db, QWidget* parent = nullptr);

    QDoubleSpinBox* edtOffsetX;
    QDoubleSpinBox* edtOffsetY;
    QPushButton* btnAlign;

    // Shows the offset of the template templateId (empty: none chosen); the
    // controls stay off while there is no readable template.
    void showTemplate(const QString& templateId);
    void edtOffsetChange();

private:
    Prompts& prompts_;
    const Database& db_;
    QString templateId_;
};
