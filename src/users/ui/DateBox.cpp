/*
 * Keeps a date only as the text in its line edit: typing, setDate and the calendar button all
 * write that text, and date() parses it afresh on each call, so there is no second copy to keep in
 * step.
 */
#include "users/ui/DateBox.h"

#include "platform/RegionalText.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

DateBox::DateBox(const Regional& regional, QWidget* parent)
    : QWidget(parent), regional_(regional), edit_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    // A label's shortcut letter gives its buddy the focus only when the buddy
    // itself takes focus; the box hands it on to its text.
    setFocusPolicy(edit_->focusPolicy());
    connect(button_, &QToolButton::clicked, this, &DateBox::showCalendar);
}

std::optional<QDate> DateBox::date() const {
    const QString t = edit_->text().trimmed();
    // Blank text yields a filled optional holding an invalid QDate, bad text an empty optional;
    // callers have to tell the two apart before using the value.
    if (t.isEmpty())
        return QDate();
    return RegionalText::parseDate(t, regional_);
}

void DateBox::setDate(const QDate& date) {
    edit_->setText(date.isValid() ? RegionalText::formatDate(date, regional_) : QString());
}

QString DateBox::text() const {
    return edit_->text();
}

void DateBox::setText(const QString& text) {
    edit_->setText(text);
}

void DateBox::showCalendar() {
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    const std::optional<QDate> current = date();
    // An empty box and unreadable text both open the calendar on today.
    calendar->setSelectedDate(current && current->isValid() ? *current : QDate::currentDate());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    // The lambda may hold the local menu by reference because exec() below does not return until
    // the menu has closed.
    connect(calendar, &QCalendarWidget::clicked, &menu, [this, &menu](const QDate& d) {
        setDate(d);
        menu.close();
    });
    menu.exec(edit_->mapToGlobal(QPoint(0, edit_->height())));
}
