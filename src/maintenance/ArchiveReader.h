#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Reads a backup archive, following its volumes, and hands every file's bytes
// to a sink. Every chunk is checked: a zlib chunk must be one complete stream
// of at most one piece, the file count and the total size must match the
// header, and the archive must end with its end marker.
class ArchiveReader {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // Each may throw ArchiveError.
        virtual void beginFile(const QString& storedName, qint32 dosDate) = 0;
        virtual void write(const char* data, qint64 n) = 0;
        virtual void endFile() = 0;
    };
    // Asked when the archive continues in volume n, again while that file does
    // not exist; false stops the restore.
    using VolumePrompt = std::function<bool(int volume, const QString& path)>;
    // Bytes done of the header's total, after each chunk; false stops.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    void setVolumePrompt(VolumePrompt prompt) { volumePrompt_ = std::move(prompt); }
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // False when the user stopped it; throws ArchiveError with the text to show.
    bool read(const QString& firstVolume, Sink& sink);

private:
    VolumePrompt volumePrompt_;
    Progress progress_;
};
