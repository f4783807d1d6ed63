#pragma once

#include <QString>
#include <stdexcept>

// An error of the storage engine, carrying the engine's own message; windows
// show that message as it is.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    const QString& message() const { return message_; }
    int code() const { return code_; }

private:
    QString message_;
    int code_;
};
