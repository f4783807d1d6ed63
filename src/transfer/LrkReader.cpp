/*
 * Loads the register grid directly when its title line is readable, and otherwise asks for a
 * password and loads the text with it. The same title test decides both whether to ask and whether
 * the password was right.
 */
#include "transfer/LrkReader.h"

#include "platform/TParser.h"
#include "transfer/DelimitedGrid.h"
#include "transfer/TextDecoding.h"

namespace {

const QString kWithdraw = QStringLiteral("Withdraw");

ImportReadResult fromGrid(const DelimitedGrid& grid) {
    ImportReadResult result;
    if (!grid.ok())
        result.error = grid.error;
    else
        result.table = grid.toTable();
    return result;
}

} // namespace

ImportReadResult LrkReader::read(const QString& text, const ImportOptions& options) {
    const QStringList lines = TextDecoding::splitLines(text);
    const QString firstLine = lines.value(0);
    const TParser titles(QString(QChar(7)), firstLine);
    if (TextDecoding::trimBlanks(titles.piece(5)) == kWithdraw)
        return fromGrid(DelimitedGrid::load(text));

    const std::optional<QString> password =
        options.password ? options.password() : std::optional<QString>();
    // Options without a password callback count as declined too.
    if (!password) {
        ImportReadResult declined;
        declined.cancelled = true;
        return declined;
    }
    ImportReadResult result = fromGrid(DelimitedGrid::load(text, *password));
    // A grid that failed to load keeps its own conversion error; the title is tested just for one
    // that loaded.
    if (result.ok() && TextDecoding::trimBlanks(result.table.titles().value(5)) != kWithdraw) {
        // Rows deciphered with a wrong password are noise: none is kept.
        result = ImportReadResult();
        result.error = invalidPasswordMessage();
    }
    return result;
}
