/*
 * Settles the final name and type of a file to be saved, and asks before an existing one is
 * replaced. saveFileAs shows the dialog through the virtual saveFileTyped and passes the answer
 * through finalSaveName before it looks on disk, so the question concerns the name it returns,
 * extension included. allTypesFirst stands apart and builds filters for open dialogs.
 */
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

QString Prompts::typeExtension(const QString& type) {
    // The last "(*." counts, so earlier parentheses in the label do no harm.
    const qsizetype open = type.lastIndexOf(QLatin1String("(*."));
    const qsizetype close = type.indexOf(u')', open);
    if (open < 0 || close < 0)
        return {};
    const QString extension = type.mid(open + 3, close - open - 3);
    // "(*.ofx *.qfx)" names more than one: the first is the one written.
    return extension.section(u' ', 0, 0);
}

Prompts::SaveChoice Prompts::finalSaveName(const SaveChoice& typed, const QStringList& types) {
    const QString name = QFileInfo(typed.fileName).fileName();
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QString extension = typeExtension(types[i]);
        // The size test demands a stem before the extension: a bare ".csv" does not count as one
        // and, with the csv type chosen, becomes ".csv.csv".
        if (!extension.isEmpty() &&
            name.endsWith(u'.' + extension, Qt::CaseInsensitive) &&
            name.size() > extension.size() + 1)
            return {typed.fileName, int(i) + 1};
    }
    // The position is 1-based. One out of range yields an empty string here, so the name stays as
    // typed.
    const QString extension = typeExtension(types.value(typed.type - 1));
    if (extension.isEmpty())
        return typed;
    return {typed.fileName + u'.' + extension, typed.type};
}

QString Prompts::allTypesFirst(const QString& label, const QString& filter) {
    QStringList patterns;
    for (const QString& type : filter.split(QLatin1String(";;"))) {
        const qsizetype open = type.lastIndexOf(u'(');
        const qsizetype close = type.lastIndexOf(u')');
        if (open < 0 || close < open)
            continue;
        for (const QString& p : type.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts))
            if (!patterns.contains(p))
                patterns << p;
    }
    if (patterns.isEmpty())
        return filter;
    // Passing all three texts to one arg call keeps a "%1" inside the label or filter from being
    // replaced in turn.
    return QStringLiteral("%1 (%2);;%3").arg(label, patterns.join(u' '), filter);
}

QString Prompts::replaceQuestion(const QString& path) {
    return QStringLiteral("%1 already exists.\nDo you want to replace it?")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<Prompts::SaveChoice> Prompts::saveFileAs(const QString& caption,
                                                       const QStringList& types,
                                                       const QString& directory) {
    QString start = directory;
    for (;;) {
        const std::optional<SaveChoice> typed = saveFileTyped(caption, types, start);
        if (!typed || typed->fileName.isEmpty())
            return std::nullopt;
        const SaveChoice chosen = finalSaveName(*typed, types);
        if (!QFileInfo::exists(chosen.fileName) ||
            ask(replaceQuestion(chosen.fileName), {Button::Yes, Button::No}, Icon::Warning,
                caption) == Button::Yes)
            return chosen;
        // After a No the dialog opens again at the refused name.
        start = chosen.fileName;
    }
}
