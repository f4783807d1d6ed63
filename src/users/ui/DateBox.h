#pragma once

#include "platform/Regional.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

// A date typed in the user's short date format (two-digit years fall into
// 1950..2049), with a calendar button. It may be left empty.
class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(const Regional& regional, QWidget* parent = nullptr);

    // Invalid when empty; empty when the text is not a date.
    std::optional<QDate> date() const;
    void setDate(const QDate& date);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* edit() const { return edit_; }

private:
    void showCalendar();

    Regional regional_;
    QLineEdit* edit_;
    QToolButton* button_;
};
