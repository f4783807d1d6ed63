#pragma once

#include <QString>
#include <stdexcept>

// A report that could not be written to a file. The message names the file
// and carries the writer's own reason; the window shows it as it stands.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};
