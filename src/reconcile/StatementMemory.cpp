#include "reconcile/StatementMemory.h"

#include "platform/IniFile.h"
#include "platform/RegionalText.h"

namespace {

// Setting keys match without regard to case but record identifiers do not, so
// the identifier goes into the key as hex.
QString key(const QString& fileId, const char* what) {
    return QString::fromLatin1(fileId.toUtf8().toHex()) + u' ' + QLatin1String(what);
}

} // namespace

namespace StatementMemory {

std::optional<LastStatement> read(const IniFile& settings, const QString& fileId) {
    const auto date =
        RegionalText::parseIsoDate(settings.readString(Section, key(fileId, "Date"), QString()));
    const auto balance =
        Money::parse(settings.readString(Section, key(fileId, "Balance"), QString()));
    if (!date || !balance)
        return std::nullopt;
    return LastStatement{*date, *balance};
}

void write(IniFile& settings, const QString& fileId, const LastStatement& statement) {
    settings.writeString(Section, key(fileId, "Date"), RegionalText::isoDate(statement.date));
    settings.writeString(Section, key(fileId, "Balance"), statement.balance.toPlainString(4));
}

} // namespace StatementMemory
