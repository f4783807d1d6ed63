#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class IniFile;

// The update check: the address comes from setting "UpdateURL" of section
// "General"; the server answers with a text that names the newest version
// (the first number such as "3.09" in it).
namespace UpdateCheck {

inline QString currentVersion() { return QStringLiteral("3.08"); }
inline QString caption() { return QStringLiteral("Ledgerine Update"); }

// Empty when the setting is missing.
QString address(const IniFile& settings);
// Only http and https addresses are asked.
bool isUsableAddress(const QString& address);

std::optional<QString> offeredVersion(const QByteArray& reply);
// <0, 0, >0 as a is older than, equal to or newer than b, part by part.
int compareVersions(const QString& a, const QString& b);

QString noAddressMessage();
QString unreachableMessage(const QString& address, const QString& error);
QString unreadableMessage(const QString& address);
// The message for an answer naming the offered version.
QString resultMessage(const QString& offered);

} // namespace UpdateCheck
