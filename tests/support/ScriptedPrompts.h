#pragma once

#include "platform/Prompts.h"

#include <QStringList>
#include <deque>

// Prompts answered from a script. Every shown text is recorded in order; asks
// take the next scripted button (default: the first button offered), inputs the
// next scripted text (default: cancelled), file dialogs the next scripted path.
class ScriptedPrompts : public Prompts {
public:
    QStringList shown;             // every message and question text
    std::deque<Button> answers;    // for ask()
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::deque<int> fileTypes; // for saveFileWithType, with the next of files
    // What the last file dialog was given: its file types and where it started.
    QString lastFilter;
    QString lastDirectory;

    void message(const QString& text, Icon, const QString&) override { shown << text; }
    Button ask(const QString& text, const QList<Button>& buttons, Icon, const QString&) override {
        shown << text;
        if (answers.empty())
            return buttons.isEmpty() ? Button::Ok : buttons.first();
        const Button b = answers.front();
        answers.pop_front();
        return b;
    }
    std::optional<QString> input(const QString&, const QString& label, const QString&,
                                 bool) override {
        shown << label;
        if (inputs.empty())
            return std::nullopt;
        auto v = inputs.front();
        inputs.pop_front();
        return v;
    }
    QString openFileName(const QString&, const QString& filter,
                         const QString& directory) override {
        lastFilter = filter;
        lastDirectory = directory;
        return nextFile();
    }
    QString saveFileName(const QString&, const QString&, const QString&) override {
        return nextFile();
    }

    std::optional<SaveChoice> saveFileTyped(const QString& caption, const QStringList& types,
                                            const QString& directory) override {
        lastFilter = types.join(QLatin1String(";;"));
        lastDirectory = directory;
        return saveFileWithType(caption, types);
    }

    std::optional<SaveChoice> saveFileWithType(const QString&, const QStringList&) override {
        const QString f = nextFile();
        if (f.isEmpty())
            return std::nullopt;
        int type = 1;
        if (!fileTypes.empty()) {
            type = fileTypes.front();
            fileTypes.pop_front();
        }
        return SaveChoice{f, type};
    }

private:
    QString nextFile() {
        if (files.empty())
            return {};
        const QString f = files.front();
        files.pop_front();
        return f;
    }
};
