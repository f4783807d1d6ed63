#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as the register grid exports it: a title line, then one
// line per row; every value in double quotes (a quote inside doubled), "," between
// values, CR LF after every line; a "~" in a title is written as a blank.
class CsvWriter {
public:
    static QByteArray write(const QStringList& titles, const QList<QStringList>& rows);

    // The title line and one value line, for writers that make their rows as
    // they go.
    static void appendTitles(QString& out, const QStringList& titles);
    static void appendLine(QString& out, const QStringList& values);
};
