/*
 * Names the volumes of an archive, words the prompt for the next disk, and packs local dates into
 * 32-bit DOS values and back. The functions keep no state.
 */
#include "maintenance/ArchiveFormat.h"

#include <QDir>
#include <QFileInfo>

namespace ArchiveFormat {

QString insertDiskText(int volume) {
    return QStringLiteral("Please insert disk %1 and click OK to continue.").arg(volume);
}

QString volumePath(const QString& firstVolume, int volume) {
    const QFileInfo info(firstVolume);
    const QString number = QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0'));
    // Just the last extension is dropped: "a.b.zip" with volume 2 gives "a.b.002".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + u'.' + number);
}

qint32 toDosDate(const QDateTime& moment) {
    QDateTime local = moment.toLocalTime();
    const QDate first(1980, 1, 1);
    const QDate last(2107, 12, 31);
    if (local.date() < first)
        local = QDateTime(first, QTime(0, 0));
    else if (local.date() > last)
        local = QDateTime(last, QTime(23, 59, 58));
    const QDate d = local.date();
    const QTime t = local.time();
    // 2024-03-15 gives (44 << 9) | (3 << 5) | 15 = 22639; the clamp above keeps the year within
    // its 7 bits.
    const quint32 date =
        static_cast<quint32>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    const quint32 time =
        static_cast<quint32>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    // From 2044 on the top bit is set and the result is negative, so fromDosDate goes back to
    // unsigned before shifting.
    return static_cast<qint32>((date << 16) | time);
}

QDateTime fromDosDate(qint32 dosDate) {
    const auto v = static_cast<quint32>(dosDate);
    const quint32 date = v >> 16;
    const quint32 time = v & 0xFFFF;
    const QDate d(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0xF),
                  static_cast<int>(date & 0x1F));
    const QTime t(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 0x3F),
                  static_cast<int>((time & 0x1F) * 2));
    // The bit fields can hold month 0 or 15, or hour 31.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

} // namespace ArchiveFormat
