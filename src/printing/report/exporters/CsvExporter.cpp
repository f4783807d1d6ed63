#include "printing/report/exporters/CsvExporter.h"

#include "printing/report/exporters/ReportTable.h"

#include <QIODevice>

QString CsvExporter::field(const QString& text) {
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString s = text;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

void CsvExporter::write(const RenderedReport& report, const QString& path) const {
    const ReportTable table = ReportTable::from(report);
    writeDevice(path, [&](QIODevice& device) {
        QString out;
        for (const ReportTable::Row& row : table.rows) {
            out.clear();
            for (size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0)
                    out += u',';
                const ReportTable::Cell& cell = row.cells[c];
                out += field(cell.text.isEmpty() && cell.value.isValid() ? cell.value.toString()
                                                                         : cell.text);
            }
            out += QStringLiteral("\r\n");
            device.write(out.toUtf8());
        }
    });
}
