#pragma once

#include <QDateTime>
#include <QString>
#include <stdexcept>

// The backup archive: a header, one entry per file (name, DOS file date, data
// block of zlib-compressed or stored pieces), an end marker, and volumes that
// continue a file's data block in the next file .002, .003, ...
namespace ArchiveFormat {

// Each piece of a file is compressed on its own, as one complete zlib stream.
constexpr int PieceSize = 16384;
// A volume is closed once its position reaches the size limit minus this
// margin: room for one more chunk, the block end and the volume-change entry.
constexpr qint64 VolumeMargin = 16484;
constexpr int CompressionLevel = 1;
// The 4 bytes that open every data block.
constexpr char BlockMark[4] = {'E', 'C', '2', '\0'};
inline const char* NextDiskName = "NEXT:DISK";

// Error texts shown to the user.
inline QString cannotReadFile() { return QStringLiteral("Cannot read file"); }
inline QString cannotWriteArchive() { return QStringLiteral("Cannot write to archive"); }
inline QString compressionError() { return QStringLiteral("Compression error"); }
inline QString cannotReadArchive() { return QStringLiteral("Cannot read archive"); }
inline QString invalidArchiveType() { return QStringLiteral("Invalid archive type"); }

// The question asked before each further volume, with the volume number
// without leading zeros.
QString insertDiskText(int volume);

// The file of volume n (1, 2, ...) of the archive whose first volume is
// firstVolume: the same name with the extension replaced by the number as
// three digits.
QString volumePath(const QString& firstVolume, int volume);

// The DOS date and time of a moment (local time): date in the high word, time
// in the low word, seconds halved. Moments outside 1980-2107 are clamped.
qint32 toDosDate(const QDateTime& moment);
// The moment of a DOS date; invalid when the value names no real date.
QDateTime fromDosDate(qint32 dosDate);

} // namespace ArchiveFormat

// An error of the archive writer or reader; the message is shown as it is.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
