/*
 * Flattens a rendered report into a ReportTable and writes it as comma-separated lines. Titles,
 * heading lines and body rows all pass through one line builder, which quotes each cell with
 * field() and sends the finished line to the device that writeDevice supplies.
 */
#include "printing/report/exporters/CsvExporter.h"

#include "printing/report/exporters/ReportTable.h"

#include <QIODevice>
#include <algorithm>

QString CsvExporter::field(const QString& text) {
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString s = text;
    // Inner quotes are doubled before the outer pair is added, so the outer pair stays single: 5"
    // pipe becomes "5"" pipe".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

void CsvExporter::write(const RenderedReport& report, const QString& path) const {
    const ReportTable table = ReportTable::from(report);
    // One non-empty title is enough. Columns that exist but all lack a title get neither a title
    // line nor the heading, just the body rows.
    const bool titled = std::any_of(table.columnTitles.begin(), table.columnTitles.end(),
                                    [](const QString& t) { return !t.isEmpty(); });
    writeDevice(path, [&](QIODevice& device) {
        QString out;
        const auto line = [&](const std::vector<ReportTable::Cell>& cells) {
            out.clear();
            for (size_t c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    out += u',';
                const ReportTable::Cell& cell = cells[c];
                // The shown text wins; the typed value steps in when a cell has a value but no
                // text.
                out += field(cell.text.isEmpty() && cell.value.isValid() ? cell.value.toString()
                                                                         : cell.text);
            }
            // Ends every line, the last one included; a row without cells gives an empty line.
            out += QStringLiteral("\r\n");
            device.write(out.toUtf8());
        };
        // A table starts with its column titles; the heading (report name,
        // user, file, range) would only stand in a reader's way. A report
        // without fields is no table: its heading is all it has to say.
        if (titled) {
            std::vector<ReportTable::Cell> titles;
            for (const QString& t : table.columnTitles)
                titles.push_back({t, {}, {}});
            line(titles);
        } else if (table.columnTitles.empty()) {
            for (const ReportTable::Row& row : table.heading)
                line(row.cells);
        }
        for (const ReportTable::Row& row : table.rows)
            line(row.cells);
    });
}
