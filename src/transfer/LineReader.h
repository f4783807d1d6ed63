#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <optional>

// A file's lines, decoded as TextDecoding::decode decodes the whole file and
// split as TextDecoding::nextLine splits, read a piece at a time: a large file
// is never held whole, neither as bytes nor as text. The encoding is settled
// by a first pass over the file that keeps nothing. A UTF-16 file, or a device
// that cannot go back, is decoded whole.
class LineReader {
public:
    // chunk: the bytes read at once.
    explicit LineReader(QIODevice& device, qint64 chunk = 1 << 16);

    bool atEnd();
    // The next line; the view holds until the next call of either.
    QStringView next();

private:
    void refill();

    QIODevice& device_;
    qint64 chunk_;
    std::optional<QStringDecoder> utf8_;
    QString buffer_;
    QByteArray piece_;
    qsizetype pos_ = 0;
    bool ended_ = false;
};
