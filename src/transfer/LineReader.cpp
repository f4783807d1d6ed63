#include "transfer/LineReader.h"

#include "transfer/TextDecoding.h"

#include <algorithm>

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
    // The part of a line already read moves to the front of the same memory,
    // and the piece is read into the same bytes each time: the buffers are
    // made once, instead of fresh pages for every piece.
    const qsizetype kept = buffer_.size() - std::min(pos_, buffer_.size());
    if (kept > 0 && pos_ > 0)
        std::copy(buffer_.constData() + pos_, buffer_.constData() + buffer_.size(), buffer_.data());
    buffer_.truncate(kept);
    pos_ = 0;
    if (TextDecoding::readPiece(device_, piece_, chunk_) <= 0) {
        ended_ = true;
        return;
    }
    if (!utf8_) {
        buffer_ += TextDecoding::decodeWindows1252(piece_);
        return;
    }
    // At most one unit per byte, and a sequence carried over from the last
    // piece gives up to three more.
    buffer_.resize(kept + piece_.size() + 4);
    const QChar* end = utf8_->appendToBuffer(buffer_.data() + kept, piece_);
    buffer_.truncate(end - buffer_.constData());
}
