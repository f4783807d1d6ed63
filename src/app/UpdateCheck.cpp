/*
 * Holds the parts of an update check that need no network: it reads and judges the configured
 * address, finds a version number in a server's reply and words the outcome. The version stays
 * text from offeredVersion() to resultMessage(), where compareVersions() sets it against the
 * current one.
 */
#include "app/UpdateCheck.h"

#include "platform/IniFile.h"

#include <QRegularExpression>
#include <QUrl>

namespace UpdateCheck {

QString address(const IniFile& settings) {
    return settings.readString(QStringLiteral("General"), QStringLiteral("UpdateURL"), QString())
        .trimmed();
}

bool isUsableAddress(const QString& address) {
    // Strict mode refuses malformed text, where the tolerant mode would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<QString> offeredVersion(const QByteArray& reply) {
    // At least one dot is required, so a lone number such as 404 is passed over; the first dotted
    // number wins.
    static const QRegularExpression number(QStringLiteral("\\b(\\d+(?:\\.\\d+)+)\\b"));
    // Only the first 4096 bytes are searched, which limits the work on a long reply.
    const auto m = number.match(QString::fromUtf8(reply.left(4096)));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    // Missing parts count as 0, so "3.8" equals "3.8.0".
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        // "3.08" and "3.8" are the same version; "3.10" is newer than "3.09".
        const int x = i < pa.size() ? pa[i].toInt() : 0;
        const int y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString noAddressMessage() {
    return QStringLiteral("No update address is set, so Ledgerine cannot check for a newer "
                          "version.\nTo check, put the address under the key UpdateURL in the "
                          "section [General] of ledgerine.ini.");
}

QString unreachableMessage(const QString& address, const QString& error) {
    return QStringLiteral("The update server could not be reached:\n%1\n\n%2").arg(address, error);
}

QString unreadableMessage(const QString& address) {
    return QStringLiteral("The update server at %1 did not name a version.").arg(address);
}

QString resultMessage(const QString& offered) {
    // An offered version older than the current one gets the same answer as an equal one.
    if (compareVersions(offered, currentVersion()) > 0)
        return QStringLiteral("Version %1 of Ledgerine is available. You have version %2.")
            .arg(offered, currentVersion());
    return QStringLiteral("You have the newest version of Ledgerine (%1).").arg(currentVersion());
}

} // namespace UpdateCheck
