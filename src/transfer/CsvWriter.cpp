/*
 * Builds the whole text in one string, titles first and then the rows in their order, and encodes
 * it as UTF-8 only at the end.
 */
#include "transfer/CsvWriter.h"

void CsvWriter::appendLine(QString& out, const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u',';
        out += u'"';
        const QString& v = values[i];
        // QString::replace edits in place, so a value is copied only when it holds a quote.
        if (v.contains(u'"'))
            out += QString(v).replace(u'"', QLatin1String("\"\""));
        else
            out += v;
        out += u'"';
    }
    out += QLatin1String("\r\n");
}

void CsvWriter::appendTitles(QString& out, const QStringList& titles) {
    QStringList shown = titles;
    for (QString& t : shown)
        t.replace(u'~', u' ');
    appendLine(out, shown);
}

QByteArray CsvWriter::write(const QStringList& titles, const QList<QStringList>& rows) {
    QString out;
    appendTitles(out, titles);
    for (const QStringList& r : rows)
        appendLine(out, r);
    return out.toUtf8();
}
