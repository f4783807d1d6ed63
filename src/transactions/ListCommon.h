#pragma once

#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

class Database;
class Prompts;

// What the pay type, payee and memo lists share: name matching, list order and
// the in-use test.
namespace ListCommon {

// Names of list entries match ignoring case, with Unicode case folding.
inline bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The key a name is matched by: two names are the same by sameName exactly
// when their keys are equal (both fold each character alone), so a hash of
// keys finds a name without comparing it with every entry.
inline QString nameKey(const QString& name) {
    return name.toCaseFolded();
}

// The characters of a text as the engine counts them: a surrogate pair is one.
qsizetype characterCount(const QString& text);

// The order of the list windows and boxes: by name ignoring case (Unicode),
// then by identifier so that equal names keep a stable order.
template <typename T, typename Name> void sortByName(std::vector<T>& entries, Name name) {
    std::stable_sort(entries.begin(), entries.end(), [&](const T& a, const T& b) {
        const int c = QString::compare(name(a), name(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.id < b.id;
    });
}

// True when some row of table has exactly value in field (all files and users).
// table and field are the program's own names, never user input.
bool IsUsedIn(const Database& db, const QString& table, const QString& field, const QString& value);

// The tables whose rows keep a list entry alive, in the order they are checked,
// with the words that name them in the refusal message.
struct UseTable {
    const char* table;
    const char* what;
};
inline constexpr UseTable kUseTables[] = {
    {"register", "Transaction"},
    {"reoccur", "Reoccurring Transaction"},
    {"due", "Due Transaction"},
};

// "Cannot delete Payee.  Payee is already assigned to a Transaction." for the
// first table that uses the entry; empty when none does.
QString inUseRefusal(const Database& db, const QString& kind, const QString& field,
                     const QString& id);
bool isUsedAnywhere(const Database& db, const QString& field, const QString& id);
// Every identifier that some register, recurring or due row names in field: one
// pass per table instead of one search per entry.
QSet<QString> usedIds(const Database& db, const QString& field);

QString duplicateMessage(const QString& kind);      // "Payee already exists.  Try again."
QString deleteQuestion(const QString& kind);        // "... Delete the selected Payee?"
QString deleteUnusedQuestion(const QString& kinds); // "... Delete All Unused Payees?"

// Cuts a name to its column's width, as the table does on write.
QString fitted(const QString& table, const QString& column, const QString& name);
// The same with the width looked up beforehand (0: no width).
QString fitted(int width, const QString& name);

} // namespace ListCommon
