#include "maintenance/ArchiveWriter.h"

#include "maintenance/ArchiveFormat.h"
#include "maintenance/FileSync.h"
#include "maintenance/Leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace {

using ArchiveFormat::PieceSize;

// One volume file being written under its temporary name, with its own output
// buffer.
class VolumeFile {
public:
    void open(const QString& path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        Leftovers::markInUse(file_.handle());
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
    // Forces the bytes to the disk, gives the file its own name and makes the
    // rename durable; the file stays marked as in use until it has that name.
    // Returns the identity of the file written.
    FileSync::Identity finish(const QString& finalName) {
        flush();
        if (!FileSync::syncHandle(file_.handle()))
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        const FileSync::Identity id = FileSync::identity(file_.handle());
        if (::rename(QFile::encodeName(file_.fileName()).constData(),
                     QFile::encodeName(finalName).constData()) != 0)
            throw ArchiveError(ArchiveFormat::cannotWriteArchive());
        file_.close();
        FileSync::syncDirectory(QFileInfo(finalName).absolutePath());
        return id;
    }
    // Closes and removes an unfinished temporary file.
    void abandon() {
        if (file_.isOpen()) {
            file_.close();
            QFile::remove(file_.fileName());
        }
    }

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

QString ArchiveWriter::tooLargeText(qint64 total) {
    return QStringLiteral("The files to back up hold %1 bytes; a backup file can hold at most %2 "
                          "bytes (2 GiB). Nothing was written.")
        .arg(total)
        .arg(MaxTotal);
}

ArchiveWriter::ArchiveWriter(QString firstVolume, qint64 maxVolumeSize)
    : firstVolume_(std::move(firstVolume)), maxVolumeSize_(qMax<qint64>(0, maxVolumeSize)) {}

bool ArchiveWriter::write(const QList<Source>& sources) {
    volumes_.clear();
    qint64 total = 0;
    for (const Source& s : sources)
        total += s.size;
    // The reader refuses a total that does not fit the header: such an archive
    // could never be restored.
    if (total > MaxTotal)
        throw ArchiveError(tooLargeText(total));

    QStringList finished; // volumes under their own names, in order
    QList<FileSync::Identity> identities;
    VolumeFile out;
    // Removes what this run wrote: the temporary file and every finished volume
    // that is still the file this run made (another disk may hold another file
    // of that name).
    auto removeWritten = [&] {
        out.abandon();
        for (qsizetype i = 0; i < finished.size(); ++i)
            if (FileSync::identity(finished[i]) == identities[i])
                QFile::remove(finished[i]);
    };
    auto finish = [&](const QString& volume) {
        identities << out.finish(volume);
        finished << volume;
    };
    try {
        QString current = firstVolume_;
        out.open(temporaryName(current));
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
                    const int next = static_cast<int>(finished.size()) + 2;
                    out.putInt(0);
                    out.putText(QByteArray(ArchiveFormat::NextDiskName) +
                                QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0')).toLatin1());
                    finish(current);
                    if (volumePrompt_ && !volumePrompt_(next)) {
                        removeWritten();
                        return false;
                    }
                    current = ArchiveFormat::volumePath(firstVolume_, next);
                    out.open(temporaryName(current));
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
                    removeWritten();
                    return false;
                }
            }
            out.putInt(0);
        }
        out.putInt(0); // the end of the archive
        finish(current);
    } catch (const ArchiveError&) {
        removeWritten();
        throw;
    }
    volumes_ = finished;
    return true;
}
