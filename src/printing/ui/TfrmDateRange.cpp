#include "printing/ui/TfrmDateRange.h"

#include "platform/RegionalText.h"
#include "platform/ui/UiContext.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

TfrmDateRange::TfrmDateRange(UiContext& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setWindowTitle(QStringLiteral("Date Range"));
    const QDate today = QDate::currentDate();
    auto* form = new QFormLayout;
    edtBeginDate = dateField(QDate(today.year(), 1, 1));
    edtBeginDate->setObjectName(QStringLiteral("edtBeginDate"));
    edtEndDate = dateField(today);
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    for (auto [label, edit] : {std::pair{"&Begin Date", edtBeginDate}, std::pair{"&End Date", edtEndDate}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        auto* drop = new QToolButton(this);
        drop->setArrowType(Qt::DownArrow);
        drop->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(drop);
        auto* calendar = new QCalendarWidget(menu);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(calendar);
        menu->addAction(action);
        drop->setMenu(menu);
        QLineEdit* target = edit;
        connect(menu, &QMenu::aboutToShow, calendar, [this, calendar, target] {
            const auto d = RegionalText::parseDate(target->text().trimmed(), ui_.regional);
            calendar->setSelectedDate(d ? *d : QDate::currentDate());
        });
        connect(calendar, &QCalendarWidget::clicked, menu, [this, menu, target](QDate d) {
            target->setText(RegionalText::formatDate(d, ui_.regional));
            menu->close();
        });
        form->addRow(QString::fromLatin1(label), row);
    }
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("XiButton1"));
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

QLineEdit* TfrmDateRange::dateField(const QDate& initial) {
    auto* edit = new QLineEdit(RegionalText::formatDate(initial, ui_.regional), this);
    return edit;
}

void TfrmDateRange::XiButton1Click() {
    QString error;
    const auto range =
        ReportDates::read(edtBeginDate->text(), edtEndDate->text(), ui_.regional, &error);
    if (!range) {
        ui_.prompts.message(error, Prompts::Icon::Error);
        return;
    }
    range_ = *range;
    accept();
}
