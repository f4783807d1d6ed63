#pragma once

#include "platform/Regional.h"
#include "printing/report/ReportDescription.h"

#include <QByteArray>
#include <QString>
#include <memory>

class Database;
class ReportJob;
class TNumWords;

// Printer alignment of check templates. Each template carries an offset in
// millimetres (right and down positive) that moves everything it prints; the
// alignment page shows the template's fields filled with sample text over a
// millimetre grid, so the user reads off once how far the printer misses the
// check stock's lines.
namespace CheckAlignment {

struct Offset {
    double x = 0;
    double y = 0;
    bool operator==(const Offset&) const = default;
};

// The offset a template document carries. Throws ReportError.
Offset offset(const QByteArray& document);
// The document with offset; the very same bytes when it already has it.
// Throws ReportError.
QByteArray withOffset(const QByteArray& document, Offset offset);
// Stores a template's offset. Throws ReportError, EngineError.
void setOffset(const Database& db, const QString& id, Offset offset);

// What the alignment page and the template editor show for an element: fixed
// text as it is, fields and calculated fields as a sample check's values
// (amount 1,234.56, its words with the asterisk fill), in the element's format.
QString sampleText(const ReportElement& element, const Regional& regional, TNumWords& words);

// The alignment page of a template: one sheet of its size with a millimetre
// grid (numbered every centimetre from the sheet's corner, where the printer
// offset does not reach) and every check of the sheet filled with sample
// text inside a dotted frame, moved by the template's offset.
ReportDescription page(const ReportDescription& checkTemplate, const QString& name,
                       const Regional& regional, TNumWords& words);
// The page rendered and ready to preview, print or export. Throws ReportError.
std::unique_ptr<ReportJob> run(const QByteArray& document, const QString& name,
                               const Regional& regional, TNumWords& words);

} // namespace CheckAlignment
