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

    // A save dialog offering file types that each name one extension
    // ("Comma Delimited File (*.csv)"), starting at directory (a folder or a
    // file's path). It neither adds an extension nor asks about an existing
    // file: saveFileAs does both for the final name. Returns the name as typed
    // and the chosen type's position (1-based); empty when cancelled.
    virtual std::optional<SaveChoice> saveFileTyped(const QString& caption,
                                                    const QStringList& types,
                                                    const QString& directory) {
        Q_UNUSED(caption);
        Q_UNUSED(types);
        Q_UNUSED(directory);
        return std::nullopt;
    }

    // The save dialog of a file the program writes in one of several types. A
    // name that ends in one of the types' extensions is of that type; any
    // other name gets the chosen type's extension. When a file of that final
    // name exists, the user is asked before it is replaced, and a No shows the
    // dialog again. Returns the final name and its type (1-based); empty when
    // cancelled.
    std::optional<SaveChoice> saveFileAs(const QString& caption, const QStringList& types,
                                         const QString& directory);
    // The final name and type of what the user typed, as saveFileAs takes it.
    static SaveChoice finalSaveName(const SaveChoice& typed, const QStringList& types);
    // "csv" of "Comma Delimited File (*.csv)"; empty when the type names none.
    static QString typeExtension(const QString& type);
    static QString replaceQuestion(const QString& path);
    // An open dialog's filter ("A (*.a);;B (*.b)") with one more type first,
    // of the given label, that shows the files of every type.
    static QString allTypesFirst(const QString& label, const QString& filter);

    void error(const QString& text) { message(text, Icon::Error); }
    bool confirm(const QString& text, const QString& caption = QString()) {
        return ask(text, {Button::Yes, Button::No}, Icon::Question, caption) == Button::Yes;
    }
};
