/*
 * Turns register rows into the bytes of an export file and writes them out. The path's extension
 * picks the format, save() builds the whole content in memory, and writeFile() puts it on disk.
 * Failures to write come back as message text, with an empty string for success.
 */
#include "transfer/RegisterExport.h"

#include "data/RegisterCells.h"
#include "transfer/CsvWriter.h"
#include "transfer/Lr3Writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace RegisterExport {

QStringList fileTypes() {
    return {QStringLiteral("Ledgerine 3 Export (*.lr3)"),
            QStringLiteral("Comma Delimited File (*.csv)")};
}

Format formatOf(const QString& path) {
    // Only the last extension counts: "may.csv.bak" is not comma-separated.
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
               ? Format::Csv
               : Format::Lr3;
}

QString withDefaultExtension(const QString& path) {
    // Any extension is kept, so "may.2024" stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".lr3") : path;
}

QList<CsvColumn> defaultCsvColumns() {
    QList<CsvColumn> columns;
    const QStringList titles = RegisterCells::defaultTitles();
    // The index doubles as the grid column number, so the titles must stand in column order.
    for (int c = 0; c < titles.size(); ++c)
        columns.append({titles[c], c});
    return columns;
}

QByteArray bytes(Format format, const std::vector<RegisterRow>& rows, const Regional& regional,
                 const QList<CsvColumn>& csvColumns) {
    // The chosen columns have no effect on this format.
    if (format == Format::Lr3)
        return Lr3Writer::write(rows, regional);
    QStringList titles;
    for (const CsvColumn& c : csvColumns)
        titles << c.title;
    QString out;
    // A guess of 96 characters a line, titles included: 10 rows reserve 1056. Longer text still
    // fits, as the string grows.
    out.reserve(static_cast<qsizetype>(rows.size() + 1) * 96);
    CsvWriter::appendTitles(out, titles);
    QStringList line;
    for (const RegisterRow& r : rows) {
        line.clear();
        for (const CsvColumn& c : csvColumns)
            line << RegisterCells::text(r, c.column, regional);
        CsvWriter::appendLine(out, line);
    }
    return out.toUtf8();
}

QString save(const QString& path, const std::vector<RegisterRow>& rows, const Regional& regional,
             const QList<CsvColumn>& csvColumns) {
    return writeFile(path, bytes(formatOf(path), rows, regional, csvColumns));
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Captures by reference, so the error text is the one current when it is called.
    const auto failed = [&path, &file] {
        return QStringLiteral("Cannot create file \"%1\". %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(bytes) != bytes.size()) {
        // The message is taken before cancelWriting(), which could change the file's error state.
        const QString error = failed();
        file.cancelWriting();
        return error;
    }
    // The target is replaced only here; returning earlier leaves an existing file as it was.
    if (!file.commit())
        return failed();
    return {};
}

} // namespace RegisterExport
