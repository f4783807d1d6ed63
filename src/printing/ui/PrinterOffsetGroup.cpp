/*
 * Edits the printer offset of one check template and stores it at each change. showTemplate loads
 * the offset into the two boxes with their signals blocked; after that a change in either box runs
 * edtOffsetChange, which writes both values back under the template id remembered from
 * showTemplate. Without a readable template the controls are disabled.
 */
#include "printing/ui/PrinterOffsetGroup.h"

#include "platform/Prompts.h"
#include "platform/ui/Hint.h"
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/checks/PrintFailure.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

PrinterOffsetGroup::PrinterOffsetGroup(Prompts& prompts, const Database& db, QWidget* parent)
    : QGroupBox(QStringLiteral("Printer Offset (mm)"), parent), prompts_(prompts), db_(db) {
    setObjectName(QStringLiteral("grpAlignment"));
    // Makes both boxes alike and fills the member passed by reference. They hold one decimal
    // between -50 and 50, so a stored 3.27 would be shown as 3.3.
    auto offsetBox = [&](QDoubleSpinBox*& box, const char* name, const QString& hint) {
        box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(-50, 50);
        box->setDecimals(1);
        box->setSingleStep(0.5);
        box->setMaximumWidth(64);
        Hint::set(box, hint);
    };
    offsetBox(edtOffsetX, "edtOffsetX",
              QStringLiteral("Right|Moves everything the template prints right (negative: left)"));
    offsetBox(edtOffsetY, "edtOffsetY",
              QStringLiteral("Down|Moves everything the template prints down (negative: up)"));
    btnAlign = new QPushButton(QStringLiteral("Print &Alignment Page"), this);
    btnAlign->setObjectName(QStringLiteral("btnAlign"));
    Hint::set(btnAlign, QStringLiteral("Print Alignment Page|Prints the template's fields with "
                                       "sample text over a millimetre grid"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Right"), this));
    layout->addWidget(edtOffsetX);
    layout->addWidget(new QLabel(QStringLiteral("Down"), this));
    layout->addWidget(edtOffsetY);
    layout->addWidget(btnAlign);

    // Both boxes share one slot, because the offset is stored as a pair.
    connect(edtOffsetX, &QDoubleSpinBox::valueChanged, this, &PrinterOffsetGroup::edtOffsetChange);
    connect(edtOffsetY, &QDoubleSpinBox::valueChanged, this, &PrinterOffsetGroup::edtOffsetChange);
}

// Switches the group to another template. With an empty id, or when reading throws a ReportError,
// the boxes show a default offset and are turned off together with the button.
void PrinterOffsetGroup::showTemplate(const QString& templateId) {
    templateId_ = templateId;
    CheckAlignment::Offset offset;
    bool readable = !templateId.isEmpty();
    try {
        if (readable)
            offset = CheckAlignment::offset(CheckTemplates::document(db_, templateId));
    } catch (const ReportError&) {
        // A template that cannot be read says so when it is printed.
        readable = false;
    }
    // Without the blockers setValue would run edtOffsetChange and write to the database just for
    // showing a template. It would also store the new x together with the previous template's y,
    // as the boxes are set one after the other.
    QSignalBlocker blockX(edtOffsetX), blockY(edtOffsetY);
    edtOffsetX->setValue(offset.x);
    edtOffsetY->setValue(offset.y);
    for (QWidget* w : {static_cast<QWidget*>(edtOffsetX), static_cast<QWidget*>(edtOffsetY),
                       static_cast<QWidget*>(btnAlign)})
        w->setEnabled(readable);
}

// Runs for each new value, so several steps on an arrow mean several writes. A failed write is
// reported, and the box keeps the value that was not stored.
void PrinterOffsetGroup::edtOffsetChange() {
    if (templateId_.isEmpty())
        return;
    if (const auto failure = PrintFailure::messageOf([&] {
            CheckAlignment::setOffset(db_, templateId_, {edtOffsetX->value(), edtOffsetY->value()});
        }))
        prompts_.error(*failure);
}
