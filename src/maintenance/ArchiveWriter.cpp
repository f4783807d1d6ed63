#include "maintenance/ArchiveWriter.h"

#include "maintenance/ArchiveFormat.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace {

using ArchiveFormat::PieceSize;

// One volume file being written, with its own output buffer.
class VolumeFile {
public:
    void open(const QString& path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        position_ = 0;
        buffer_.reserve(FlushSize + ArchiveFormat::PieceSize + 64);
        buffer_.resize(0);
    }
    qint64 position() const { return position_; }
    void put(const char* data, qint64 n) {
        buffer_.append(data, n);
        position_ += n;
        if (buffer_.size() >= FlushSize)
            flush();
    }
    void putInt(qint32 v) {
        char b[4];
        const auto u = static_cast<quint32>(v);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        put(b, 4);
    }
    void putText(const QByteArray& text) {
        putInt(static_cast<qint32>(text.size()));
        put(text.constData(), text.size());
    }
    // Flushes and forces the bytes to the disk before the file is renamed.
    void close() {
        flush();
        if (::fsync(file_.handle()) != 0)
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        file_.close();
    }
    void abandon() { file_.close(); }

private:
    static constexpr qsizetype FlushSize = 1 << 18;
    void flush() {
        if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        buffer_.resize(0); // keeps its capacity for the next run of chunks
    }
    QFile file_;
    QByteArray buffer_;
    qint64 position_ = 0;
};

// One deflate state for the whole run, reset for every piece.
class PieceCompressor {
public:
    PieceCompressor() {
        std::memset(&z_, 0, sizeof z_);
        if (deflateInit(&z_, ArchiveFormat::CompressionLevel) != Z_OK)
            throw ArchiveError(ArchiveFormat::compressionError());
    }
    ~PieceCompressor() { deflateEnd(&z_); }
    PieceCompressor(const PieceCompressor&) = delete;
    PieceCompressor& operator=(const PieceCompressor&) = delete;

    // The compressed size in out, or 0 when the piece does not fit in
    // PieceSize bytes compressed and is to be stored.
    int compress(const char* piece, int n, char* out) {
        if (deflateReset(&z_) != Z_OK)
            throw ArchiveError(ArchiveFormat::compressionError());
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece));
        z_.avail_in = static_cast<uInt>(n);
        z_.next_out = reinterpret_cast<Bytef*>(out);
        z_.avail_out = PieceSize;
        const int r = deflate(&z_, Z_FINISH);
        if (r == Z_STREAM_END)
            return PieceSize - static_cast<int>(z_.avail_out);
        if (r == Z_OK || r == Z_BUF_ERROR)
            return 0; // the output buffer is full
        throw ArchiveError(ArchiveFormat::compressionError());
    }

private:
    z_stream z_;
};

} // namespace

ArchiveWriter::ArchiveWriter(QString firstVolume, qint64 maxVolumeSize)
    : firstVolume_(std::move(firstVolume)), maxVolumeSize_(qMax<qint64>(0, maxVolumeSize)) {}

bool ArchiveWriter::write(const QList<Source>& sources) {
    volumes_.clear();
    QStringList written; // volumes in order
    VolumeFile out;
    auto removeTemporaries = [&] {
        out.abandon();
        for (const QString& v : written)
            QFile::remove(temporaryName(v));
    };
    try {
        qint64 total = 0;
        for (const Source& s : sources)
            total += s.size;
        written << firstVolume_;
        out.open(temporaryName(firstVolume_));
        out.putText(QByteArray()); // the title: none
        out.putInt(static_cast<qint32>(total));
        out.putInt(static_cast<qint32>(sources.size()));

        PieceCompressor compressor;
        QByteArray piece(PieceSize, Qt::Uninitialized);
        QByteArray packed(PieceSize, Qt::Uninitialized);
        qint64 done = 0;
        int chunksInVolume = 0;
        for (const Source& s : sources) {
            out.putText(QFile::encodeName(s.name.toLower()));
            out.putInt(s.dosDate);
            out.put(ArchiveFormat::BlockMark, 4);
            for (qint64 offset = 0; offset < s.size; offset += PieceSize) {
                // Every volume takes at least one chunk, so even a limit below
                // the margin moves the backup forward.
                if (maxVolumeSize_ > 0 && chunksInVolume > 0 &&
                    out.position() >= maxVolumeSize_ - ArchiveFormat::VolumeMargin) {
                    const int next = static_cast<int>(written.size()) + 1;
                    out.putInt(0);
                    out.putText(QByteArray(ArchiveFormat::NextDiskName) +
                                QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0')).toLatin1());
                    out.close();
                    if (volumePrompt_ && !volumePrompt_(next)) {
                        removeTemporaries();
                        return false;
                    }
                    const QString path = ArchiveFormat::volumePath(firstVolume_, next);
                    written << path;
                    out.open(temporaryName(path));
                    out.put(ArchiveFormat::BlockMark, 4);
                    chunksInVolume = 0;
                }
                const int n = static_cast<int>(qMin<qint64>(PieceSize, s.size - offset));
                if (!s.read(offset, piece.data(), n))
                    throw ArchiveError(ArchiveFormat::cannotReadFile());
                const int packedSize = compressor.compress(piece.constData(), n, packed.data());
                if (packedSize > 0) {
                    out.putInt(packedSize);
                    out.put(packed.constData(), packedSize);
                } else {
                    out.putInt(-n);
                    out.put(piece.constData(), n);
                }
                ++chunksInVolume;
                done += n;
                if (progress_ && !progress_(done, total)) {
                    removeTemporaries();
                    return false;
                }
            }
            out.putInt(0);
        }
        out.putInt(0); // the end of the archive
        out.close();
    } catch (const ArchiveError&) {
        removeTemporaries();
        throw;
    }
    // The first volume last: an archive that can be opened is complete.
    for (qsizetype i = written.size() - 1; i >= 0; --i) {
        const QString& v = written[i];
        if (::rename(QFile::encodeName(temporaryName(v)).constData(),
                     QFile::encodeName(v).constData()) != 0) {
            for (qsizetype j = 0; j <= i; ++j)
                QFile::remove(temporaryName(written[j]));
            for (qsizetype j = i + 1; j < written.size(); ++j)
                QFile::remove(written[j]);
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        }
    }
    volumes_ = written;
    return true;
}
