/*
 * Asks for a begin and an end date and hands them back as one range. The boxes start with usable
 * dates; OK has ReportDates::read convert both texts, and the dialog closes only if that succeeds.
 * The caller reads range() after an accepted close.
 */
#include "printing/ui/TfrmDateRange.h"

#include "platform/ui/UiContext.h"
#include "users/ui/DateBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmDateRange::TfrmDateRange(UiContext& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setWindowTitle(QStringLiteral("Date Range"));
    const QDate today = QDate::currentDate();
    edtBeginDate = new DateBox(ui_.regional, this);
    edtBeginDate->setObjectName(QStringLiteral("edtBeginDate"));
    // The range offered is the current year so far: opened on 15 May, it runs from 1 January to 15
    // May.
    edtBeginDate->setDate(QDate(today.year(), 1, 1));
    edtEndDate = new DateBox(ui_.regional, this);
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    edtEndDate->setDate(today);
    auto* form = new QFormLayout;
    for (auto [text, box] :
         {std::pair{"&Begin Date", edtBeginDate}, std::pair{"&End Date", edtEndDate}}) {
        // The buddy makes the label's shortcut letter work and show as such.
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(box);
        form->addRow(label, box);
    }
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("XiButton1"));
    // The default button also answers the Enter key.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmDateRange::XiButton1Click);
    connect(cancel, &QPushButton::clicked, this, &TfrmDateRange::CancelBtnClick);
}

// Both texts are converted in one call. If that gives no range, its error text is shown and the
// dialog stays open with the input as typed.
void TfrmDateRange::XiButton1Click() {
    QString error;
    const auto range =
        ReportDates::read(edtBeginDate->text(), edtEndDate->text(), ui_.regional, &error);
    if (!range) {
        ui_.prompts.message(error, Prompts::Icon::Error);
        return;
    }
    // Stored before accept(), because the caller reads range() as soon as the dialog has closed.
    range_ = *range;
    accept();
}
