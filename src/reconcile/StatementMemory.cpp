/*
 * Stores up to two statements per register file in the settings, the one reconciled last and the
 * one imported last, each as a date and a balance. The public functions differ only in the key
 * names they hand to readKeys() and writeKeys(), so neither statement overwrites the other.
 * offered() reads both and picks one.
 */
#include "reconcile/StatementMemory.h"

#include "platform/IniFile.h"
#include "platform/RegionalText.h"

namespace {

// Setting keys match without regard to case but record identifiers do not, so
// the identifier goes into the key as hex.
QString key(const QString& fileId, const char* what) {
    // File "Ab" gives "4162 Date" and file "ab" gives "6162 Date", which stay distinct when case
    // is ignored.
    return QString::fromLatin1(fileId.toUtf8().toHex()) + u' ' + QLatin1String(what);
}

std::optional<LastStatement> readKeys(const IniFile& settings, const QString& fileId,
                                      const char* dateKey, const char* balanceKey) {
    const auto date =
        RegionalText::parseIsoDate(settings.readString(StatementMemory::Section, key(fileId, dateKey), QString()));
    const auto balance =
        Money::parse(settings.readString(StatementMemory::Section, key(fileId, balanceKey), QString()));
    // A statement counts only as a whole: a date without a readable balance, or the reverse, reads
    // as none.
    if (!date || !balance)
        return std::nullopt;
    return LastStatement{*date, *balance};
}

// The date and balance formats must remain ones that readKeys() can parse.
void writeKeys(IniFile& settings, const QString& fileId, const char* dateKey,
               const char* balanceKey, const LastStatement& statement) {
    settings.writeString(StatementMemory::Section, key(fileId, dateKey), RegionalText::isoDate(statement.date));
    settings.writeString(StatementMemory::Section, key(fileId, balanceKey), statement.balance.toPlainString(4));
}

} // namespace

namespace StatementMemory {

std::optional<LastStatement> read(const IniFile& settings, const QString& fileId) {
    return readKeys(settings, fileId, "Date", "Balance");
}

void write(IniFile& settings, const QString& fileId, const LastStatement& statement) {
    writeKeys(settings, fileId, "Date", "Balance", statement);
}

std::optional<LastStatement> readImported(const IniFile& settings, const QString& fileId) {
    return readKeys(settings, fileId, "Imported Date", "Imported Balance");
}

void writeImported(IniFile& settings, const QString& fileId, const LastStatement& statement) {
    writeKeys(settings, fileId, "Imported Date", "Imported Balance", statement);
}

std::optional<LastStatement> offered(const IniFile& settings, const QString& fileId) {
    const auto last = read(settings, fileId);
    const auto imported = readImported(settings, fileId);
    // The imported date must be strictly later. Imported 31 March against reconciled 28 February
    // offers the import; if both are 31 March, the reconciled one wins. With neither stored, the
    // result is empty.
    if (imported && (!last || imported->date > last->date))
        return imported;
    return last;
}

} // namespace StatementMemory
