/*
 * Declares the Prompts implementation that opens Qt dialogs; the one state its methods share is
 * the parent window they open over.
 */
#pragma once

#include "platform/Prompts.h"

class QWidget;

// Prompts shown as real Qt dialogs over a parent window.
class QtPrompts : public Prompts {
public:
    // Without a parent the dialogs open as top-level windows.
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    // Takes effect from the next prompt on, as each call reads parent_ when it builds its dialog.
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, Icon icon, const QString& caption) override;
    Button ask(const QString& text, const QList<Button>& buttons, Icon icon,
               const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& label,
                                 const QString& value, bool secret) override;
    QString openFileName(const QString& caption, const QString& filter,
                         const QString& directory) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& fileName) override;
    std::optional<SaveChoice> saveFileWithType(const QString& caption,
                                               const QStringList& types) override;
    std::optional<SaveChoice> saveFileTyped(const QString& caption, const QStringList& types,
                                            const QString& directory) override;

private:
    // Not owned: the window must outlive this object's use of it, or be replaced through
    // setParent() first.
    QWidget* parent_;
};
