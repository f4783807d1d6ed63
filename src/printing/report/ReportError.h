#pragma once

#include <QString>
#include <stdexcept>

// A report that cannot be loaded, run or written: the message says why, in
// words the window shows as it is.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
