#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Writes a backup archive, splitting it into volumes when a size limit is set.
// Every volume is written under a temporary name (its own name + ".part") and
// finished (written, forced to the disk and renamed to its own name) before the
// next disk is asked for, since the disk may leave the drive then. A stopped or
// failed backup removes its temporary file and the finished volumes still within
// reach; a volume already taken away is useless without the rest, which the
// reader finds missing.
class ArchiveWriter {
public:
    struct Source {
        QString name;      // stored in lower case
        qint32 dosDate = 0;
        qint64 size = 0;
        // Fills buffer with n bytes from offset; false when the file cannot be read.
        std::function<bool(qint64 offset, char* buffer, qint64 n)> read;
    };
    // Asked before each further volume (2, 3, ...); false stops the backup.
    using VolumePrompt = std::function<bool(int volume)>;
    // Bytes done of all bytes, after each piece; false stops the backup.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // maxVolumeSize 0: no limit.
    ArchiveWriter(QString firstVolume, qint64 maxVolumeSize);
    void setVolumePrompt(VolumePrompt prompt) { volumePrompt_ = std::move(prompt); }
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Writes the sources in order. False when the user stopped it; throws
    // ArchiveError with the text to show. Either way nothing is left but a
    // complete archive.
    bool write(const QList<Source>& sources);

    // The volumes of the last complete write, first volume first.
    const QStringList& volumes() const { return volumes_; }

    static QString temporaryName(const QString& volume) { return volume + QStringLiteral(".part"); }

    // The header holds the total as a signed 32-bit number: the most all
    // files together may hold.
    static constexpr qint64 MaxTotal = 0x7FFFFFFF;
    static QString tooLargeText(qint64 total);

private:
    QString firstVolume_;
    qint64 maxVolumeSize_;
    VolumePrompt volumePrompt_;
    Progress progress_;
    QStringList volumes_;
};
