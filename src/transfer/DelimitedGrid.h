#pragma once

#include "transfer/StagingTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The staging grid's loading of BEL-delimited text, shared by the older
// version's register files and the export files.
//
// Every line is one row (the first one the titles). A line is cut at each BEL;
// text after the last BEL is one more field. A field that begins with a double
// quote runs to the next lone double quote ("" inside stands for one; the rest
// up to the next BEL is dropped), and code 11 inside a field is a line break.
// Each field is then deciphered when there is a password; a result of exactly
// "o" is an empty cell, and the single character code 254 repeats the row's
// first cell, unless the field was written in double quotes.
struct DelimitedGrid {
    QList<QStringList> rows; // row 0: the titles; empty lines are left out
    QList<int> lines;        // for each row its line of the text, from 1
    QString error;           // a field that did not decipher stops the loading
    bool ok() const { return error.isEmpty(); }

    static DelimitedGrid load(const QString& text, const QString& password = QString());
    // Row 0 as the titles and the other rows as data rows, the columns grown to
    // the longest line.
    StagingTable toTable() const;
    // The fields of one line, before the cell rules.
    static QStringList splitLine(const QString& line);
    // The same, telling for each field whether it was written in double quotes.
    static QStringList splitLine(const QString& line, QList<bool>* quoted);
};
