#include "transfer/LineReader.h"

#include "transfer/TextDecoding.h"

LineReader::LineReader(QIODevice& device, qint64 chunk) : device_(device), chunk_(chunk) {
    if (device.isSequential() || TextDecoding::hasUtf16Mark(device.peek(2))) {
        buffer_ = TextDecoding::decode(device.readAll());
        ended_ = true;
        return;
    }
    if (TextDecoding::isUtf8(device, chunk))
        utf8_.emplace(QStringConverter::Utf8);
}

bool LineReader::atEnd() {
    while (pos_ >= buffer_.size() && !ended_)
        refill();
    return pos_ >= buffer_.size();
}

QStringView LineReader::next() {
    for (;;) {
        qsizetype after = pos_;
        const QStringView line = TextDecoding::nextLine(buffer_, after);
        const qsizetype n = buffer_.size();
        // A line is whole once its break is in, and after a CR whatever
        // follows it, since CR LF is one break.
        const bool cut = after > n || (after == n && n > 0 && buffer_[n - 1] == u'\r');
        if (!cut || ended_) {
            pos_ = after;
            return line;
        }
        refill();
    }
}

void LineReader::refill() {
    // The part of a line already read moves to the front; the buffer is
    // reused, so it stays about one piece long.
    buffer_.remove(0, std::min(pos_, buffer_.size()));
    pos_ = 0;
    const QByteArray piece = device_.read(chunk_);
    if (piece.isEmpty()) {
        ended_ = true;
        return;
    }
    if (!utf8_) {
        buffer_ += TextDecoding::decodeWindows1252(piece);
        return;
    }
    // At most one unit per byte, and a sequence carried over from the last
    // piece gives up to three more.
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + piece.size() + 4);
    const QChar* end = utf8_->appendToBuffer(buffer_.data() + kept, piece);
    buffer_.truncate(end - buffer_.constData());
}
