#pragma once

#include "printing/report/ReportDescription.h"

#include <QByteArray>
#include <QString>

// A description as one self-contained JSON document: the form of check
// templates in the database, of template files and of the built-in reports.
//
//     {"format": "ledgerine-report", "version": 1, "title": "...",
//      "page": {"width": 215.9, "height": 279.4, "orientation": "portrait",
//               "margins": {"left": 12.7, ...}, "duplex": "none",
//               "offset": {"x": 1.5, "y": -2}},
//      "labels": {"columns": 1, "rows": 3, "pitchX": 0, "pitchY": 93, "firstLabel": 1},
//      "groups": [{"name": "Payee", "key": "PayeeID"}],
//      "bands": [{"kind": "detail", "height": 5, "elements": [
//          {"kind": "field", "text": "Amount", "format": "money",
//           "x": 0, "y": 0, "width": 30, "height": 5, "align": "right", ...}]}],
//      "datasets": [{"name": "Data", "sql": ["SELECT ...", "FROM ..."],
//                    "fields": [{"name": "Amount", "type": "money"}],
//                    "calculatedFields": ["AmountInWords"]}]}
//
// Reading is all or nothing: a document of a newer version, with an unknown
// band or element kind, or with a value of the wrong type is refused with a
// ReportError that says what is wrong.
namespace ReportTemplate {

constexpr int Version = 1;

QByteArray toJson(const ReportDescription& description);
ReportDescription fromJson(const QByteArray& json);

ReportDescription load(const QString& path);
// Writes the whole file or nothing (a failed write leaves the old file).
void save(const ReportDescription& description, const QString& path);

} // namespace ReportTemplate
