/*
 * Restores an archive as one forward pass over its volumes. VolumeInput turns the current volume
 * file into a byte stream, ChunkExpander inflates single chunks, and ArchiveReader::read parses
 * the header and entries and passes the bytes to the sink. A file's data may run over several
 * volumes, so the loop over entries holds an inner loop that opens the next volume before the file
 * is ended. Sizes and counts are checked as they are read, but the sink receives data before the
 * final totals are known.
 */
#include "maintenance/ArchiveReader.h"

#include "maintenance/ArchiveFormat.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <zlib.h>

namespace {

using ArchiveFormat::PieceSize;

// A name longer than any path, a title or a chunk larger than any writer
// makes: the archive is damaged.
constexpr qint32 MaxNameLength = 4096;
constexpr qint32 MaxTitleLength = 65536;
constexpr qint64 MaxChunk = 1 << 20;

// The bytes of one volume, read in large blocks.
class VolumeInput {
public:
    // Called again for each volume; dropping the buffer and its position keeps bytes of the
    // previous volume out of the next one.
    bool open(const QString& path) {
        file_.close();
        file_.setFileName(path);
        buffer_.clear();
        at_ = 0;
        return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Reads exactly n bytes; a short volume is a damaged archive.
    void take(char* out, qint64 n) {
        while (n > 0) {
            if (at_ == buffer_.size()) {
                buffer_.resize(BlockSize);
                const qint64 got = file_.read(buffer_.data(), BlockSize);
                // Covers both the end of the file (0) and a read error (-1).
                if (got <= 0)
                    throw ArchiveError(ArchiveFormat::cannotReadArchive());
                // Cut to what was really read, since at_ == buffer_.size() is the sign that a
                // refill is due.
                buffer_.resize(got);
                at_ = 0;
            }
            const qint64 k = qMin<qint64>(n, buffer_.size() - at_);
            std::memcpy(out, buffer_.constData() + at_, static_cast<size_t>(k));
            at_ += k;
            out += k;
            n -= k;
        }
    }
    // Lowest byte first, whatever the byte order of the machine, as the writer's putInt stores it.
    qint32 takeInt() {
        unsigned char b[4];
        take(reinterpret_cast<char*>(b), 4);
        return static_cast<qint32>(static_cast<quint32>(b[0]) | (static_cast<quint32>(b[1]) << 8) |
                                   (static_cast<quint32>(b[2]) << 16) |
                                   (static_cast<quint32>(b[3]) << 24));
    }
    // The length comes from the archive, so it is checked before memory is allocated for it.
    QByteArray takeText(qint32 length, qint32 max) {
        if (length < 0 || length > max)
            throw ArchiveError(ArchiveFormat::cannotReadArchive());
        QByteArray text(length, Qt::Uninitialized);
        take(text.data(), length);
        return text;
    }
    // Peeking leaves the position alone. It is needed because a used-up buffer does not mean that
    // the file has ended.
    bool atEnd() {
        if (at_ < buffer_.size())
            return false;
        char c;
        return file_.peek(&c, 1) <= 0;
    }

private:
    static constexpr qint64 BlockSize = 1 << 18;
    QFile file_;
    QByteArray buffer_;
    qint64 at_ = 0;
};

// One inflate state for the whole run, reset for every chunk.
class ChunkExpander {
public:
    ChunkExpander() {
        // Null allocator fields make zlib use its own default allocation.
        std::memset(&z_, 0, sizeof z_);
        if (inflateInit(&z_) != Z_OK)
            throw ArchiveError(ArchiveFormat::compressionError());
    }
    ~ChunkExpander() { inflateEnd(&z_); }
    ChunkExpander(const ChunkExpander&) = delete;
    ChunkExpander& operator=(const ChunkExpander&) = delete;

    // Expands one complete zlib stream of at most one piece into out; returns
    // its size.
    int expand(const char* chunk, qint64 n, char* out) {
        if (inflateReset(&z_) != Z_OK)
            throw ArchiveError(ArchiveFormat::compressionError());
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk));
        z_.avail_in = static_cast<uInt>(n);
        z_.next_out = reinterpret_cast<Bytef*>(out);
        z_.avail_out = PieceSize;
        // With room for one piece only, a stream that expands further never reaches Z_STREAM_END
        // and is refused rather than written past out.
        const int r = inflate(&z_, Z_FINISH);
        // Anything but one whole stream that fills the chunk exactly is damage.
        if (r != Z_STREAM_END || z_.avail_in != 0)
            throw ArchiveError(ArchiveFormat::compressionError());
        return PieceSize - static_cast<int>(z_.avail_out);
    }

private:
    z_stream z_;
};

} // namespace

bool ArchiveReader::read(const QString& firstVolume, Sink& sink) {
    VolumeInput in;
    if (!in.open(firstVolume))
        throw ArchiveError(ArchiveFormat::cannotReadArchive());
    in.takeText(in.takeInt(), MaxTitleLength); // the title is not used
    const qint32 total = in.takeInt();
    const qint32 count = in.takeInt();
    if (total < 0 || count < 0)
        throw ArchiveError(ArchiveFormat::cannotReadArchive());

    ChunkExpander expander;
    QByteArray chunk;
    QByteArray piece(PieceSize, Qt::Uninitialized);
    qint64 done = 0;
    int files = 0;
    int volume = 1;
    const QByteArray nextDisk(ArchiveFormat::NextDiskName);

    // Chunks up to the block's 0; false when the user stopped.
    auto readBlock = [&]() -> bool {
        for (;;) {
            // Held in 64 bits so that negating the lowest 32-bit value cannot overflow.
            const qint64 n = in.takeInt();
            if (n == 0)
                return true;
            // The sign tells the kind of chunk: 500 means 500 compressed bytes, -500 means 500
            // bytes stored as they are.
            const qint64 size = n < 0 ? -n : n;
            if (size > MaxChunk)
                throw ArchiveError(ArchiveFormat::cannotReadArchive());
            chunk.resize(size);
            in.take(chunk.data(), size);
            if (n < 0) {
                sink.write(chunk.constData(), size);
                done += size;
            } else {
                const int expanded = expander.expand(chunk.constData(), size, piece.data());
                sink.write(piece.constData(), expanded);
                done += expanded;
            }
            // Checked per chunk, so an archive with too much data stops early instead of filling
            // the sink up to its end.
            if (done > total)
                throw ArchiveError(ArchiveFormat::cannotReadArchive());
            if (progress_ && !progress_(done, total))
                return false;
        }
    };
    auto checkMark = [&](const QString& error) {
        char mark[4];
        in.take(mark, 4);
        if (std::memcmp(mark, ArchiveFormat::BlockMark, 4) != 0)
            throw ArchiveError(error);
    };

    // The first name is read here, later ones at the end of the loop body; length and name carry
    // the next entry into the following round, and length 0 is the end marker.
    qint32 length = in.takeInt();
    QByteArray name = length == 0 ? QByteArray() : in.takeText(length, MaxNameLength);
    while (length != 0) {
        if (name.startsWith(nextDisk)) // a continuation with no file begun
            throw ArchiveError(ArchiveFormat::cannotReadArchive());
        const qint32 date = in.takeInt();
        if (++files > count)
            throw ArchiveError(ArchiveFormat::cannotReadArchive());
        sink.beginFile(QFile::decodeName(name), date);
        checkMark(ArchiveFormat::cannotReadFile());
        // A stop or an exception leaves the sink with a file begun but no endFile call, so the
        // sink has to cope with that.
        if (!readBlock())
            return false;
        for (;;) {
            length = in.takeInt();
            if (length == 0)
                break;
            name = in.takeText(length, MaxNameLength);
            // The name just read stays in place for the outer loop, which first ends the current
            // file.
            if (!name.startsWith(nextDisk))
                break; // the next entry
            // The file goes on in the next volume.
            bool ok = false;
            const int number = name.mid(nextDisk.size()).toInt(&ok);
            // In volume 1 only "NEXT:DISK002" passes: the number must follow the current one, take
            // three characters, and be the last thing in the volume.
            if (!ok || number != volume + 1 || name.size() != nextDisk.size() + 3 || !in.atEnd())
                throw ArchiveError(ArchiveFormat::cannotReadArchive());
            volume = number;
            const QString path = ArchiveFormat::volumePath(firstVolume, volume);
            // The prompt comes before the test for the file, so it is asked at least once per
            // volume. With no prompt set, an archive of several volumes ends here as stopped.
            do {
                if (!volumePrompt_ || !volumePrompt_(volume, path))
                    return false;
            } while (!QFileInfo::exists(path));
            if (!in.open(path))
                throw ArchiveError(ArchiveFormat::cannotReadArchive());
            // A continued volume has no header or entry of its own; it opens with the block mark,
            // followed directly by the remaining chunks of the same file.
            checkMark(ArchiveFormat::invalidArchiveType());
            if (!readBlock())
                return false;
        }
        sink.endFile();
    }
    // Catches what the checks along the way cannot: too few files, too few bytes, or data after
    // the end marker.
    if (files != count || done != total || !in.atEnd())
        throw ArchiveError(ArchiveFormat::cannotReadArchive());
    return true;
}
