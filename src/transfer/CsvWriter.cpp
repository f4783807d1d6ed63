#include "transfer/CsvWriter.h"

namespace {

void appendLine(QString& out, const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u',';
        out += u'"';
        out += QString(values[i]).replace(u'"', QLatin1String("\"\""));
        out += u'"';
    }
    out += QLatin1String("\r\n");
}

} // namespace

QByteArray CsvWriter::write(const QStringList& titles, const QList<QStringList>& rows) {
    QString out;
    QStringList shownTitles = titles;
    for (QString& t : shownTitles)
        t.replace(u'~', u' ');
    appendLine(out, shownTitles);
    for (const QStringList& r : rows)
        appendLine(out, r);
    return out.toUtf8();
}
