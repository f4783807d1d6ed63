#pragma once

#include <QString>
#include <stdexcept>

// A settings file that cannot be written, or a value that cannot be converted.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
