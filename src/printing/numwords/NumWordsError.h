#pragma once

#include <QString>
#include <stdexcept>

// A failure to spell an amount. The message is shown to the user as it stands,
// so it carries the exact text of the failure.
class NumWordsError : public std::runtime_error {
public:
    explicit NumWordsError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};
