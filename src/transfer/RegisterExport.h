#pragma once

#include "data/RegisterRow.h"
#include "platform/Regional.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Export of the register view's rows to a file: comma-separated text of the
// grid's columns for a name ending in ".csv", the export file (".lr3") for any
// other name. The file is written under a temporary name beside the target and
// renamed over it at the end, so a failure never leaves a half-written file
// under the chosen name.
namespace RegisterExport {

enum class Format { Lr3, Csv };

// The export dialog's file types: the export file first, then comma-separated
// text.
QStringList fileTypes();
// The settings key of the folder the last export went to.
inline const QString FolderKey = QStringLiteral("ExportFolder");

// ".csv" (letter case ignored) is comma-separated; every other name the export file.
Format formatOf(const QString& path);
// The name with ".lr3" added when it has no extension.
QString withDefaultExtension(const QString& path);

// A column of the comma-separated file: its title and the grid column
// (RegisterCells::Column) whose text it carries.
struct CsvColumn {
    QString title;
    int column = 0;
};
// The grid's columns in their default order and titles.
QList<CsvColumn> defaultCsvColumns();

QByteArray bytes(Format format, const std::vector<RegisterRow>& rows, const Regional& regional,
                 const QList<CsvColumn>& csvColumns);

// Writes the rows to path; returns the error message, empty on success.
QString save(const QString& path, const std::vector<RegisterRow>& rows, const Regional& regional,
             const QList<CsvColumn>& csvColumns = defaultCsvColumns());

// Writes bytes to path through a temporary file; returns the error message.
QString writeFile(const QString& path, const QByteArray& bytes);

} // namespace RegisterExport
