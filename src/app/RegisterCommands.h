#pragma once

#include <QDate>
#include <QString>

class Database;
class RegisterView;
struct RegisterRow;

// The register commands that change transactions without the editor. Each
// works on the view's file, re-opens or refreshes the view as its last step
// (also when a step failed; the EngineError is passed on afterwards) and says
// which row the window selects next.
namespace RegisterCommands {

QString deleteQuestion();

// Deletes the transaction, then RefreshRegister. The view's last row is the
// one to select.
void deleteTransaction(const Database& db, RegisterView& view, const QString& registerId);

// Adds a copy of the transaction dated today with a new identifier; a "Check"
// gets the file's next check number. Cleared date, tag and printed mark are
// copied. Then RefreshRegister. Returns the copy's identifier (empty when the
// transaction no longer exists).
QString copyTransaction(const Database& db, RegisterView& view, const QString& registerId,
                        const QDate& today);

// Clears an uncleared transaction of the view's file as of today, or
// uncleares a cleared one; re-opens the view and updates the Bank total.
void toggleCleared(const Database& db, RegisterView& view, const QString& registerId,
                   const QDate& today);

// A transaction whose tag is anything but false becomes untagged, an untagged
// one tagged; re-opens the view. The totals do not change.
void toggleTag(const Database& db, RegisterView& view, const QString& registerId);

// Tags or untags every transaction of the view's file, also those a filter
// hides; re-opens the view.
void setAllTags(const Database& db, RegisterView& view, bool tag);

enum class Direction { Up, Down };
// Exchanges the identifiers of the transaction and the row before it (Up) or
// after it (Down) in the view, so that they trade places in entry order. The
// swap is one database transaction: on a failure both rows stay as they were.
// Re-opens the view and returns the identifier the moved transaction has now;
// empty when it was already at that end and nothing changed.
QString move(const Database& db, RegisterView& view, const QString& registerId,
             Direction direction);
// The move items work only in entry order.
bool moveEnabled(const QString& sortSetting);

// Captions of the clear and tag items for the selected row (null: no row).
QString clearedCaption(const RegisterRow* row);
QString tagCaption(const RegisterRow* row);

} // namespace RegisterCommands
