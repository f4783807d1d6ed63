/*
 * Collects a period, a column order and a date form, then writes the issued checks of one file to
 * a CSV file the user names. The constructor fills the widgets from the stored layout, the Up and
 * Down buttons reorder the list through moveColumn, and layout() reads the widgets back.
 * btnOkClick checks the dates, stores the layout, asks for the path and writes. The dialog closes
 * as accepted only after a successful write.
 */
#include "printing/ui/TfrmPositivePay.h"

#include "engine/EngineError.h"
#include "platform/Prompts.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "users/ui/DateBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPositivePay::TfrmPositivePay(UiContext& ui, const Database& db, QString fileId,
                                 QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), fileId_(std::move(fileId)) {
    setObjectName(QStringLiteral("TfrmPositivePay"));
    setWindowTitle(QStringLiteral("Positive Pay"));
    // The last month, the period banks usually ask for.
    const QDate today = QDate::currentDate();
    // The first day of the previous month, from which the end date is also derived. Opened in
    // March this is 1 February, and one month on less one day is the last of February, leap year
    // or not; in January it goes back to 1 December of the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    edtFrom = new DateBox(ui.regional, this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    edtFrom->setDate(first);
    edtTo = new DateBox(ui.regional, this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    edtTo->setDate(first.addMonths(1).addDays(-1));

    const PositivePay::Layout stored = PositivePay::Layout::read(ui.settings);
    lstColumns = new QListWidget(this);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    lstColumns->addItems(stored.columns);
    lstColumns->setCurrentRow(0);
    // The height of six rows plus 6 pixels, so 108 for a row of 17. The items must be in the list
    // already, since row 0 is measured.
    lstColumns->setFixedHeight(lstColumns->sizeHintForRow(0) * 6 + 6);
    btnUp = new QPushButton(QStringLiteral("&Up"), this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(QStringLiteral("Do&wn"), this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    cboDateFormat = new QComboBox(this);
    cboDateFormat->setObjectName(QStringLiteral("cboDateFormat"));
    cboDateFormat->addItems(PositivePay::dateFormats());
    // The box is not editable, so a stored form that is not among its items leaves the current
    // entry as it was.
    cboDateFormat->setCurrentText(stored.dateFormat);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&From"), edtFrom);
    form->addRow(QStringLiteral("&To"), edtTo);
    auto* order = new QHBoxLayout;
    auto* moves = new QVBoxLayout;
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    order->addWidget(lstColumns);
    order->addLayout(moves);
    auto* columns = new QLabel(QStringLiteral("&Columns"), this);
    columns->setBuddy(lstColumns);
    form->addRow(columns, order);
    form->addRow(QStringLiteral("&Date Form"), cboDateFormat);

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(QStringLiteral("&Save..."), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnUp, &QPushButton::clicked, this, &TfrmPositivePay::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmPositivePay::btnDownClick);
    // Save goes to btnOkClick and not straight to accept(), so a wrong date, a cancelled file
    // prompt or a failed write leaves the dialog open.
    connect(btnOk, &QPushButton::clicked, this, &TfrmPositivePay::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Built from the widgets on each call, so it follows the order the user sees. In this class the
// name hides QWidget::layout().
PositivePay::Layout TfrmPositivePay::layout() const {
    PositivePay::Layout l;
    for (int i = 0; i < lstColumns->count(); ++i)
        l.columns << lstColumns->item(i)->text();
    l.dateFormat = cboDateFormat->currentText();
    return l;
}

// Does nothing at the ends of the list or without a current row. That last case needs its own
// test: row -1 moved by 1 gives 0, which is a valid target.
void TfrmPositivePay::moveColumn(int by) {
    const int row = lstColumns->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lstColumns->count())
        return;
    // Taking the item out first makes the target index right in both directions. From A, B, C,
    // moving A down leaves B, C and inserts at 1 for B, A, C; moving C up leaves A, B and inserts
    // at 1 for A, C, B.
    lstColumns->insertItem(to, lstColumns->takeItem(row));
    // The selection follows the moved column, so repeated clicks keep moving the same one.
    lstColumns->setCurrentRow(to);
}

void TfrmPositivePay::btnOkClick() {
    const std::optional<QDate> from = edtFrom->date();
    const std::optional<QDate> to = edtTo->date();
    // Both dates must pass here, because from and to are dereferenced below without another test.
    // The first box that fails is named by its text.
    for (const DateBox* box : {edtFrom, edtTo})
        if (!box->date() || !box->date()->isValid()) {
            ui_.prompts.error(QStringLiteral("'%1' is not a valid date.").arg(box->text()));
            return;
        }
    const PositivePay::Layout chosen = layout();
    // Stored before the file prompt, so the chosen order and date form are remembered even if the
    // user then cancels.
    chosen.write(ui_.settings);
    // The suggested name carries the month of the begin date only, whatever the end date is.
    const QString path = ui_.prompts.saveFileName(
        QStringLiteral("Save Positive Pay File"), QStringLiteral("Comma Delimited File (*.csv)"),
        QStringLiteral("positive-pay-%1.csv").arg(from->toString(QStringLiteral("yyyy-MM"))));
    if (path.isEmpty())
        return;
    // Either kind of error is shown and returns early, which keeps the dialog open for another
    // try.
    try {
        const int n = PositivePay::write(db_, fileId_, *from, *to, chosen, path);
        ui_.prompts.message(n == 1 ? QStringLiteral("1 check written to %1.").arg(path)
                                   : QStringLiteral("%1 checks written to %2.").arg(n).arg(path));
    } catch (const PositivePayError& e) {
        ui_.prompts.error(e.message());
        return;
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    accept();
}

void TfrmPositivePay::run(UiContext& ui, const Database& db, const QString& fileId,
                          QWidget* parent) {
    // The dialog is a local object, so it must not be used once the modal run has returned. Its
    // result is not passed on.
    TfrmPositivePay dialog(ui, db, fileId, parent);
    ui.modal.run(dialog);
}
