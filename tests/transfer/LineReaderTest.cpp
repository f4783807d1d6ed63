#include "transfer/LineReader.h"
#include "transfer/QifReader.h"
#include "transfer/TextDecoding.h"
#include "ImportTestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

QStringList linesOf(const QByteArray& bytes, qint64 chunk) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer, chunk);
    QStringList lines;
    while (!reader.atEnd())
        lines << reader.next().toString();
    return lines;
}

} // namespace

// Wherever the pieces are cut (inside a character, between CR and LF, right
// after a byte order mark), the lines are those of the whole file's text.
TEST(LineReader, PiecesGiveTheLinesOfTheWholeText) {
    const QByteArray files[] = {
        QByteArray("\xef\xbb\xbf"
                   "Caf\xc3\xa9\r\nMemo \xe2\x82\xac\r\rx \xf0\x9d\x84\x9e\n\n\xef\xbb\xbflast"),
        QByteArray("a\r\nb\rc\n\nd\n"),
        QByteArray("one\r"),
        QByteArray("\r\n\r\n"),
        // Not UTF-8: read as Windows-1252 throughout, also before the bad byte.
        QByteArray("Caf\xc3\xa9\nna\xefve\r\n\x80"),
        QByteArray("ends cut short \xe2\x82"),
        QByteArray("\xff\xfe"
                   "a\0\n\0b\0",
                   8),
        QByteArray("no break at the end"),
        QByteArray(),
    };
    for (const QByteArray& bytes : files) {
        const QStringList expected = TextDecoding::splitLines(TextDecoding::decode(bytes));
        for (qint64 chunk : {1, 2, 3, 4, 7, 1 << 16})
            EXPECT_EQ(linesOf(bytes, chunk), expected)
                << bytes.toHex().toStdString() << " in pieces of " << chunk;
    }
}

// A QIF file read from the device gives what its decoded text gives, with
// and without a "!Type:" line and when a conversion stops it.
TEST(LineReader, QifFileReadsAsItsText) {
    for (const char* text : {"junk\n!Type:Bank\nD1/2/2024\nT-5\nPCaf\xc3\xa9\n^\n",
                             "D1/2/2024\nT5\n^\nD3/4/2024\n^\n",
                             "!Type:Bank\r\nD1/2/2024\r\nT5\r\n^\r\nT1.2.3\r\n^\r\n"}) {
        QBuffer buffer;
        buffer.setData(QByteArray(text));
        buffer.open(QIODevice::ReadOnly);
        const ImportReadResult fromFile = QifReader::read(buffer, options());
        const ImportReadResult fromText = QifReader::read(s(text), options());
        EXPECT_EQ(fromFile.error, fromText.error) << text;
        EXPECT_EQ(fromFile.table.rows(), fromText.table.rows()) << text;
        EXPECT_GT(fromText.table.rowCount(), 0) << text;
    }
}
