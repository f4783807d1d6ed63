/*
 * Answers each prompt with a modal Qt dialog over parent_, waits until the user ends it and turns
 * Qt's result back into Prompts types. The two toQt overloads translate in one direction; ask()
 * finds the way back by comparing the translation of each offered button with the result. A
 * cancelled dialog comes back as an empty optional or, from the two plain file name methods, as an
 * empty string.
 */
#include "platform/ui/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace {

QMessageBox::Icon toQt(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Warning: return QMessageBox::Warning;
    case Prompts::Icon::Error: return QMessageBox::Critical;
    case Prompts::Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// Ok has no case of its own and reaches the default, as would a value added to the enum without a
// case here.
QMessageBox::StandardButton toQt(Prompts::Button b) {
    switch (b) {
    case Prompts::Button::Cancel: return QMessageBox::Cancel;
    case Prompts::Button::Yes: return QMessageBox::Yes;
    case Prompts::Button::No: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QString captionOr(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

} // namespace

void QtPrompts::message(const QString& text, Icon icon, const QString& caption) {
    QMessageBox box(toQt(icon), captionOr(caption), text, QMessageBox::Ok, parent_);
    box.exec();
}

Prompts::Button QtPrompts::ask(const QString& text, const QList<Button>& buttons, Icon icon,
                               const QString& caption) {
    QMessageBox box(toQt(icon), captionOr(caption), text, QMessageBox::NoButton, parent_);
    for (Button b : buttons)
        box.addButton(toQt(b));
    // Escape or closing the window counts as the last button of the list, so {Yes, No} then
    // answers No. This has to follow the loop, since Qt takes as escape button only one already in
    // the box.
    if (!buttons.isEmpty())
        box.setEscapeButton(toQt(buttons.last()));
    const int result = box.exec();
    for (Button b : buttons)
        if (result == toQt(b))
            return b;
    // With an empty list Qt puts an OK button in the box by itself, hence Ok.
    return buttons.isEmpty() ? Button::Ok : buttons.last();
}

std::optional<QString> QtPrompts::input(const QString& caption, const QString& label,
                                        const QString& value, bool secret) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, captionOr(caption), label,
                                               secret ? QLineEdit::Password : QLineEdit::Normal,
                                               value, &ok);
    // Cancelling stays distinct from confirming an empty field: the first gives nullopt, the
    // second an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::openFileName(const QString& caption, const QString& filter,
                                const QString& directory) {
    return QFileDialog::getOpenFileName(parent_, caption, directory, filter);
}

QString QtPrompts::saveFileName(const QString& caption, const QString& filter,
                                const QString& fileName) {
    // Qt's directory argument also takes a file path, and the dialog then starts with that name
    // selected.
    return QFileDialog::getSaveFileName(parent_, caption, fileName, filter);
}

std::optional<Prompts::SaveChoice> QtPrompts::saveFileWithType(const QString& caption,
                                                               const QStringList& types) {
    QFileDialog dialog(parent_, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(types);
    // Overwrite confirmation is the dialog's default; no default suffix, so a
    // name typed without an extension stays as typed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Types count from 1: the second entry of types has index 1 and gives 2.
    return SaveChoice{dialog.selectedFiles().first(),
                      int(types.indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<Prompts::SaveChoice> QtPrompts::saveFileTyped(const QString& caption,
                                                            const QStringList& types,
                                                            const QString& directory) {
    QFileDialog dialog(parent_, caption, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(types);
    // The question about an existing file is asked for the final name, once
    // the type's extension is on it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A filter that is not in types has index -1, which would give 0; max lifts that to 1, the
    // first type.
    return SaveChoice{dialog.selectedFiles().first(),
                      std::max(1, int(types.indexOf(dialog.selectedNameFilter())) + 1)};
}
