#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

// Import files come from many programs: modern ones write UTF-8, older Windows
// programs write their ANSI code page. A file that is valid UTF-8 is read as
// UTF-8 (a byte order mark is dropped); any other file is read as Windows-1252,
// so accented payees survive either way. A UTF-16 byte order mark is honoured.
namespace TextDecoding {

QString decode(const QByteArray& bytes);
// The same for what a device holds, read a piece at a time into the text so
// that a large file's bytes are never held beside it. chunk: the bytes read at
// once.
QString decode(QIODevice& device, qint64 chunk = 1 << 16);
// Whether what a device holds from its position on is read as UTF-8 by decode();
// the position is kept.
bool isUtf8(QIODevice& device, qint64 chunk = 1 << 16);
// Reads up to chunk bytes into the array, reusing its memory; the bytes read,
// 0 at the end, negative on an error (the array is then empty).
qint64 readPiece(QIODevice& device, QByteArray& into, qint64 chunk);
// Whether the bytes start with a UTF-16 byte order mark.
bool hasUtf16Mark(const QByteArray& head);
QString decodeWindows1252(const QByteArray& bytes);
// The reverse; a character Windows-1252 cannot hold becomes "?".
QByteArray encodeWindows1252(const QString& text);

// Splits a text at CR LF, LF or CR. A final line break gives no empty last line.
QStringList splitLines(const QString& text);
// The line that starts at pos, split as splitLines splits; pos moves past its
// line break. Readers walk a large file's lines with it instead of copying
// each one: call while pos < text.size().
QStringView nextLine(QStringView text, qsizetype& pos);

// Walks a text's lines as nextLine splits them.
class LineCursor {
public:
    explicit LineCursor(QStringView text, qsizetype from = 0) : text_(text), pos_(from) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    QStringView next() { return nextLine(text_, pos_); }

private:
    QStringView text_;
    qsizetype pos_;
};

// Removes the characters up to and including the blank (codes 0 to 32) at both
// ends, as the readers' "trim" means.
QString trimBlanks(const QString& text);
// Inline: readers trim every line.
inline QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

// Replaces the character references of SGML and XML values: "&amp;", "&lt;",
// "&gt;", "&quot;", "&apos;" and numeric ones ("&#233;", "&#xE9;"). Anything
// else that starts with "&" is kept as written.
QString decodeCharacterReferences(const QString& text);

} // namespace TextDecoding
