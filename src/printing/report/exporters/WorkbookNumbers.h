#pragma once

#include <QString>

// The workbook library writes every number with sixteen significant digits,
// so 9347.45 reaches the file as 9347.450000000001. This pass rewrites the
// cell values of a finished workbook's sheets in their shortest form that
// reads back as the same number ("9347.45"). Sheets are streamed through, so
// a long report does not need its sheet in memory.
namespace WorkbookNumbers {

// Rewrites the workbook at path in place. Empty when done (or when the file
// is of a kind this pass leaves alone), else why it failed.
QString tidy(const QString& path);

// One sheet's XML text with its cell values tidied; `text` must end at a
// cell boundary.
QByteArray tidySheetText(const QByteArray& text);

} // namespace WorkbookNumbers
