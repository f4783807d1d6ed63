#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every message box, confirmation, input box and file dialog of the program goes
// through this interface: the window layer shows real dialogs, tests answer
// from a script. Logic that must ask the user receives a Prompts&.
class Prompts {
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Button { Ok, Cancel, Yes, No };

    virtual ~Prompts() = default;

    // A message with an OK button.
    virtual void message(const QString& text, Icon icon = Icon::Information,
                         const QString& caption = QString()) = 0;
    // A question with the given buttons; returns the one pressed (the last
    // button when the box is closed otherwise).
    virtual Button ask(const QString& text, const QList<Button>& buttons,
                       Icon icon = Icon::Question, const QString& caption = QString()) = 0;
    // An input box; empty when cancelled. With secret the text is not echoed.
    virtual std::optional<QString> input(const QString& caption, const QString& label,
                                         const QString& value = QString(),
                                         bool secret = false) = 0;
    // File dialogs; empty when cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter,
                                 const QString& directory = QString()) = 0;
    virtual QString saveFileName(const QString& caption, const QString& filter,
                                 const QString& fileName = QString()) = 0;

    // A save dialog offering several file types ("Text File (*.TXT)", ...) that
    // asks before overwriting an existing file and adds no extension to a
    // name typed without one. Returns the name and the chosen type's position
    // (1-based); empty when cancelled.
    struct SaveChoice {
        QString fileName;
        int type = 0;
    };
    virtual std::optional<SaveChoice> saveFileWithType(const QString& caption,
                                                       const QStringList& types) {
        Q_UNUSED(caption);
        Q_UNUSED(types);
        return std::nullopt;
    }

    void error(const QString& text) { message(text, Icon::Error); }
    bool confirm(const QString& text, const QString& caption = QString()) {
        return ask(text, {Button::Yes, Button::No}, Icon::Question, caption) == Button::Yes;
    }
};
