/*
 * Runs the in-use searches and builds the message texts for the list classes, and measures and
 * cuts names. The in-use functions all walk kUseTables, so a table added there counts for the
 * refusal, the single test and the bulk set alike. Table and field names are joined into the SQL
 * text, while the searched value is bound.
 */
#include "transactions/ListCommon.h"

#include "data/Schema.h"
#include "engine/Database.h"

namespace ListCommon {

bool IsUsedIn(const Database& db, const QString& table, const QString& field,
              const QString& value) {
    Statement s = db.prepare(u"SELECT 1 FROM \"" + table + u"\" WHERE " + field + u" = ?1 LIMIT 1");
    s.bind(1, value);
    return s.step();
}

// The first match ends the search, so an entry used in both register and due is reported as
// assigned to a Transaction.
QString inUseRefusal(const Database& db, const QString& kind, const QString& field,
                     const QString& id) {
    for (const UseTable& t : kUseTables)
        if (IsUsedIn(db, QString::fromLatin1(t.table), field, id))
            return u"Cannot delete " + kind + u".  " + kind + u" is already assigned to a " +
                   QString::fromLatin1(t.what) + u'.';
    return {};
}

bool isUsedAnywhere(const Database& db, const QString& field, const QString& id) {
    for (const UseTable& t : kUseTables)
        if (IsUsedIn(db, QString::fromLatin1(t.table), field, id))
            return true;
    return false;
}

// DISTINCT drops repeats within one table and the set drops those across tables. Null fields are
// left out, so rows without an entry add nothing.
QSet<QString> usedIds(const Database& db, const QString& field) {
    QSet<QString> ids;
    for (const UseTable& t : kUseTables) {
        Statement s =
            db.prepare(u"SELECT DISTINCT " + field + u" FROM \"" + QString::fromLatin1(t.table) +
                       u"\" WHERE " + field + u" IS NOT NULL");
        while (s.step())
            ids.insert(s.text(0));
    }
    return ids;
}

QString duplicateMessage(const QString& kind) {
    return kind + u" already exists.  Try again.";
}

QString deleteQuestion(const QString& kind) {
    return u"Are you sure you want to Delete the selected " + kind + u'?';
}

QString deleteUnusedQuestion(const QString& kinds) {
    return u"Are you sure you want to Delete All Unused " + kinds + u'?';
}

qsizetype characterCount(const QString& text) {
    qsizetype pairs = 0;
    // A pair is stepped over whole: one letter followed by an emoji has size 3 and one pair, which
    // gives 2. A lone surrogate counts as one character.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    }
    return text.size() - pairs;
}

QString fitted(const QString& table, const QString& column, const QString& name) {
    return fitted(Schema::columnWidth(table, column), name);
}

QString fitted(int width, const QString& name) {
    return width > 0 ? name.left(width) : name;
}

} // namespace ListCommon
