#pragma once

#include "transfer/CsvColumnMap.h"
#include "transfer/CsvText.h"
#include "transfer/ImportReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A bank's comma-separated file cut into records: which encoding and
// delimiter it uses, where its header is (letterhead lines above it are left
// out) and which records follow it.
struct CsvLayout {
    CsvText::Encoding encoding = CsvText::Encoding::Auto; // as detected or chosen
    QChar delimiter;
    QString text;                   // the decoded file, which the records view
    QStringList owned;              // fields that differ from the text (doubled quotes)
    QList<CsvText::Record> records; // every record of the file
    int headerIndex = -1;           // into records; -1 when the file has no header
    int dataStart = 0;              // the first record after the header or letterhead
    QStringList header;             // the titles, "Column 1", ... without a header
    QString error;                  // an empty, header-only or binary file
    bool ok() const { return error.isEmpty(); }

    // encoding and delimiter: the map's choices, or detected when left open.
    static CsvLayout of(const QByteArray& bytes, const QString& fileName,
                        CsvText::Encoding encoding = CsvText::Encoding::Auto,
                        QChar delimiter = {});
    // The header as one text, the key by which a saved map is found again.
    QString headerKey() const { return header.join(QChar(0x1F)); }
    // The message for a file whose columns need the user: the columns found.
    QString unmappedMessage(const QString& fileName) const;
};

class CsvReader {
public:
    // Reads the records under the map into the eight reader columns, in file
    // order. Dates are read in the map's order, else the options' one, else
    // the one order that reads them all (more than one is offered through
    // options.offerDateOrder, the user's own first).
    static ImportReadResult read(const CsvLayout& layout, const CsvColumnMap& map,
                                 const ImportOptions& options, const QString& fileName);

    // The first rows under a map for the mapping page: each cell as the file
    // writes it and, for a cell that does not read, why. The lines after the
    // last transaction (totals, closing balances) are no errors: they are
    // left out, and leftOut says so.
    struct PreviewCell {
        QString text;
        QString problem;
        QString leftOut;
    };
    static QList<QList<PreviewCell>> preview(const CsvLayout& layout, const CsvColumnMap& map,
                                             const Regional& regional, int rows);

    // The date order the user's short date format writes.
    static DateOrder userOrder(const Regional& regional);
};
