#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// What happens to checks that did not come out of the printer right. After a
// print run the user ticks the checks that printed well; each spoiled one is
// printed again with its number, or printed again under the next check
// number while its spoiled number stays in the register as a "Void" check
// (same payee and amount, counting zero) so the numbers have no gap, or put
// back among the unprinted checks.
namespace CheckConfirmation {

inline const QString Question = QStringLiteral("Did all checks print correctly?");

enum class Reprint { Same, Next, Unprinted };

// "same", "next", "unprinted"; none for another text.
std::optional<Reprint> reprintFrom(const QString& text);

// Applies the choice to the spoiled checks (register ids of checks of the
// file), all in one database transaction: every spoiled check goes back to
// unprinted; with Next, each (lowest number first) first leaves a printed
// "Void" copy under its spoiled number and then takes the number a new check
// would get. Returns the checks to print again (none for Unprinted). An
// engine error changes nothing and is passed on as EngineError; a check
// number that cannot grow any more throws EngineError with NextCheckNo's
// message.
QStringList apply(const Database& db, const QString& fileId, const QStringList& spoiled,
                  Reprint reprint);

} // namespace CheckConfirmation
