#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

// The text layer of a bank's comma-separated file: its encoding, its records
// (quoted fields may hold the delimiter, doubled quotes and line breaks) and
// the delimiter it uses.
namespace CsvText {

enum class Encoding { Auto, Utf8, Utf16, Windows1252 };

// "auto", "utf-8", "utf-16", "windows-1252": the names a saved map keeps.
QString encodingName(Encoding encoding);
Encoding encodingFromName(const QString& name);

// Auto: UTF-8 with or without a byte order mark, UTF-16 with one, otherwise
// Windows-1252. A byte order mark is dropped whatever the choice.
QString decode(const QByteArray& bytes, Encoding encoding = Encoding::Auto);
// Which encoding Auto chooses for these bytes.
Encoding detect(const QByteArray& bytes);
// The Auto decoding and the encoding it chose, in one reading of the bytes.
QString decodeDetected(const QByteArray& bytes, Encoding* detected);

// Whether the bytes are not text: NUL bytes outside a UTF-16 file, or many
// control characters.
bool looksBinary(const QByteArray& bytes);

// One record of the file and the line it starts on (counting from 1). The
// fields are views into the text, or into owned for a field whose doubled
// quotes had to be made single: a large file's fields are not copied.
using Fields = QVarLengthArray<QStringView, 8>;
struct Record {
    int line = 0;
    Fields fields;
    bool isBlank() const;
    QStringList texts() const;
};

// Splits the text into records at CR LF, LF or CR outside quotes. Fields are
// trimmed of blanks outside their quotes; a field that begins with a quote
// runs to the next lone quote, "" standing for one quote inside it. limit:
// stop after that many records (0 reads all). The records hold as long as
// the text and owned do.
QList<Record> records(QStringView text, QChar delimiter, QStringList& owned, int limit = 0);

// The most common number of fields among the records of more than one field
// (more fields win a tie), and how many records have it.
struct CommonWidth {
    qsizetype fields = 0;
    qsizetype records = 0;
};
CommonWidth commonWidth(const QList<Record>& records);

// The delimiters a file may use: comma, semicolon, tab and "|".
QList<QChar> delimiters();
// The delimiter that splits the first records of the text into the most
// consistent number of fields (more than one); ties go to the earlier of
// delimiters().
QChar detectDelimiter(QStringView text);
// How a message and the mapping page name a delimiter: "comma", "tab", ...
QString delimiterName(QChar delimiter);
QChar delimiterFromName(const QString& name);

} // namespace CsvText
