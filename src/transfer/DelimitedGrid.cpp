/*
 * Turns delimited text into rows of cells and those into a staging table. Loading cuts each line
 * into raw fields first, then deciphers them, and only then applies the cell marks, since the
 * marks are looked for in the deciphered text. A caller checks ok() before toTable, because a
 * failed loading still holds the rows read before the failure.
 */
#include "transfer/DelimitedGrid.h"

#include "transfer/LrkCipher.h"
#include "transfer/TextDecoding.h"

#include <algorithm>

namespace {

constexpr QChar kBel = QChar(7);
constexpr QChar kVerticalTab = QChar(11);
constexpr QChar kRepeatFirst = QChar(254);

} // namespace

QStringList DelimitedGrid::splitLine(const QString& line) {
    return splitLine(line, nullptr);
}

QStringList DelimitedGrid::splitLine(const QString& line, QList<bool>* quoted) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    // A BEL ending the line adds no empty field, while two in a row do: a, BEL, BEL, b, BEL gives
    // "a", "" and "b".
    while (i < n) {
        QString f;
        const bool inQuotes = line[i] == u'"';
        if (inQuotes) {
            ++i;
            // Inside quotes a BEL is plain text; without a closing quote the field takes the rest
            // of the line.
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        f += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line[i++];
            }
            while (i < n && line[i] != kBel)
                ++i;
        } else {
            const qsizetype bel = line.indexOf(kBel, i);
            const qsizetype end = bel < 0 ? n : bel;
            f = line.mid(i, end - i);
            i = end;
        }
        f.replace(kVerticalTab, u'\n');
        fields << f;
        if (quoted)
            quoted->append(inQuotes);
        if (i < n) // at a BEL
            ++i;
    }
    return fields;
}

DelimitedGrid DelimitedGrid::load(const QString& text, const QString& password) {
    DelimitedGrid grid;
    int lineNumber = 0;
    QList<bool> quoted;
    for (const QString& line : TextDecoding::splitLines(text)) {
        // Counted before empty lines are skipped, so lines keeps the position in the text.
        ++lineNumber;
        if (line.isEmpty())
            continue;
        // splitLine appends, so the flags must start empty to match this line's cells by index.
        quoted.clear();
        QStringList cells = splitLine(line, &quoted);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            QString& cell = cells[i];
            if (!password.isEmpty()) {
                LrkCipher::Deciphered d = LrkCipher::decipher(cell, password);
                if (!d.ok()) {
                    grid.error = d.error;
                    return grid;
                }
                cell = std::move(d.text);
            }
            // The marks hold for a field as written; a quoted one is text.
            if (quoted[i])
                continue;
            if (cell == u'o')
                cell.clear();
            else if (cell.size() == 1 && cell[0] == kRepeatFirst)
                cell = cells.constFirst();
        }
        grid.rows.append(std::move(cells));
        grid.lines.append(lineNumber);
    }
    return grid;
}

StagingTable DelimitedGrid::toTable() const {
    StagingTable table;
    if (rows.isEmpty())
        return table;
    qsizetype columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, r.size());
    QStringList titles = rows.constFirst();
    // A data row may be longer than the title row; its extra columns get empty titles.
    while (titles.size() < columns)
        titles.append(QString());
    table.setFileTitles(titles);
    for (qsizetype i = 1; i < rows.size(); ++i)
        table.appendRow(rows[i]);
    return table;
}
