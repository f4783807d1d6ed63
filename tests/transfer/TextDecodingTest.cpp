#include "transfer/TextDecoding.h"
#include "ImportTestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace importtest;

TEST(TextDecoding, Utf8UnlessInvalidThenWindows1252) {
    struct Case {
        QByteArray bytes;
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {QByteArray("Caf\xc3\xa9"), "Caf\xc3\xa9"},
        {QByteArray("\xef\xbb\xbf"
                    "Caf\xc3\xa9"),
         "Caf\xc3\xa9"},
        {QByteArray("Caf\xe9"), "Caf\xc3\xa9"},
        {QByteArray("\x80\x8a\x9f\x81"), "\xe2\x82\xac\xc5\xa0\xc5\xb8\xc2\x81"},
        // One stray byte makes the whole file Windows-1252, also its valid pairs.
        {QByteArray("\xc3\xa9 \xe9"), "\xc3\x83\xc2\xa9 \xc3\xa9"},
        {QByteArray("\xff\xfe"
                    "C\0a\0f\0\xe9\0",
                    10),
         "Caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextDecoding::decode(c.bytes), s(c.text)) << c.bytes.toHex().toStdString();
}

// A file is decoded a piece at a time; wherever the pieces are cut, the text
// is the one its bytes decode to as a whole.
TEST(TextDecoding, FileReadInPiecesDecodesAsAWhole) {
    const QByteArray files[] = {
        QByteArray("\xef\xbb\xbf"
                   "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e \xef\xbb\xbf end"),
        QByteArray("Caf\xe9 \x80\x81 and more"),
        // A sequence cut short at the very end makes the file Windows-1252.
        QByteArray("Caf\xc3\xa9 \xe2\x82"),
        QByteArray("ab\xf0\x9d\x84"),
        QByteArray("\xff\xfe"
                   "C\0a\0f\0\xe9\0",
                   10),
        QByteArray("\xc3\xa9\xc3"),
        QByteArray("x"),
        QByteArray(),
    };
    for (const QByteArray& bytes : files) {
        for (qint64 chunk : {1, 2, 3, 4, 5, 64}) {
            QBuffer buffer;
            buffer.setData(bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            EXPECT_EQ(TextDecoding::decode(buffer, chunk), TextDecoding::decode(bytes))
                << bytes.toHex().toStdString() << " in pieces of " << chunk;
        }
    }
}

TEST(TextDecoding, LinesAndBlanks) {
    EXPECT_EQ(TextDecoding::splitLines(QStringLiteral("a\r\nb\rc\n\nd\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(),
                           QStringLiteral("d")}));
    EXPECT_EQ(TextDecoding::splitLines(QString()), QStringList());
    EXPECT_EQ(TextDecoding::trimBlanks(QStringLiteral("\t \x01 a b \0 ")), QStringLiteral("a b"));
}

// Lines are scanned several characters at a time: control characters, other
// blanks and characters far above ASCII at any offset must not end a line or
// hide its break.
TEST(TextDecoding, LinesSplitOnlyAtTheirBreaksWhateverTheyHold) {
    const QString pieces[] = {QStringLiteral("\t"), QString(QChar(0x0B)), QString(QChar(0x0C)),
                              QString(QChar(0x0E)), QString(QChar(0x01)), QString(QChar(0x4E2D)),
                              QString(QChar(0xFFFF)), QString(QChar(0x8000))};
    for (const char* brk : {"\n", "\r", "\r\n"}) {
        QStringList lines;
        for (int offset = 0; offset < 9; ++offset)
            for (const QString& piece : pieces)
                lines << QString(offset, u'x') + piece + QStringLiteral("yz") + piece;
        lines << QString() << QStringLiteral("last");
        const QString text = lines.join(QString::fromLatin1(brk));
        EXPECT_EQ(TextDecoding::splitLines(text), lines) << QByteArray(brk).toHex().toStdString();
    }
}
