#include "transactions/MemoList.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "transactions/ListCommon.h"
#include "transactions/PayeeMemory.h"

namespace {

const QString kKind = QStringLiteral("Memo");
const QString kSelect = QStringLiteral(
    "SELECT MemoID, Memo, Expense, Description1, Description2, Description3 FROM memo");

Memo readRow(const Statement& s) {
    return {s.text(0), s.text(1), s.boolean(2), s.text(3), s.text(4), s.text(5)};
}

} // namespace

std::vector<Memo> MemoList::all(std::optional<bool> expense) const {
    std::vector<Memo> list;
    Statement s = db_.prepare(expense ? kSelect + u" WHERE Expense = ?1" : kSelect);
    if (expense)
        s.bind(1, *expense);
    while (s.step())
        list.push_back(readRow(s));
    ListCommon::sortByName(list, [](const Memo& m) { return m.memo; });
    return list;
}

std::optional<Memo> MemoList::find(const QString& id) const {
    Statement s = db_.prepare(kSelect + u" WHERE MemoID = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readRow(s);
}

std::optional<Memo> MemoList::findByName(const QString& text, std::optional<bool> expense) const {
    const QString wanted = ListCommon::fitted(QStringLiteral("memo"), QStringLiteral("Memo"), text);
    // Simple case folding keeps the number of characters.
    QString sql = kSelect + u" WHERE length(Memo) = ?1";
    if (expense)
        sql += u" AND Expense = ?2";
    sql += u" ORDER BY MemoID";
    Statement s = db_.prepare(sql);
    s.bind(1, static_cast<qint64>(wanted.toUcs4().size()));
    if (expense)
        s.bind(2, *expense);
    while (s.step())
        if (ListCommon::sameName(s.text(1), wanted))
            return readRow(s);
    return std::nullopt;
}

QString MemoList::create(const QString& text, bool expense, const QString& description1,
                         const QString& description2, const QString& description3) {
    const QString id = NewRecordId();
    db_.prepare(QStringLiteral("INSERT INTO memo (MemoID, Memo, Expense, Description1, "
                               "Description2, Description3) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
        .bind(1, id)
        .bind(2, text)
        .bind(3, expense)
        .bindTextOrNull(4, description1)
        .bindTextOrNull(5, description2)
        .bindTextOrNull(6, description3)
        .exec();
    return id;
}

QString MemoList::findOrCreate(const QString& text, bool expense) {
    if (const auto m = findByName(text, expense))
        return m->id;
    return create(text, expense);
}

QString MemoList::refuseNewName(const QString& text, bool expense) const {
    if (text.isEmpty())
        return {};
    return findByName(text, expense) ? ListCommon::duplicateMessage(kKind) : QString();
}

void MemoList::editDescriptions(const QString& id, const QString& description1,
                                const QString& description2, const QString& description3) {
    db_.prepare(QStringLiteral("UPDATE memo SET Description1 = ?1, Description2 = ?2, "
                               "Description3 = ?3 WHERE MemoID = ?4"))
        .bindTextOrNull(1, description1)
        .bindTextOrNull(2, description2)
        .bindTextOrNull(3, description3)
        .bind(4, id)
        .exec();
}

bool MemoList::remove(const QString& id, Prompts& prompts) {
    if (const QString refusal = ListCommon::inUseRefusal(db_, kKind, QStringLiteral("MemoID"), id);
        !refusal.isEmpty()) {
        prompts.error(refusal);
        return false;
    }
    if (!prompts.confirm(ListCommon::deleteQuestion(kKind)))
        return false;
    Transaction tx(db_);
    db_.prepare(QStringLiteral("DELETE FROM memo WHERE MemoID = ?1")).bind(1, id).exec();
    PayeeMemory::forgetMemo(db_, id);
    tx.commit();
    return true;
}

int MemoList::deleteAllUnused(Prompts& prompts) {
    if (!prompts.confirm(ListCommon::deleteUnusedQuestion(QStringLiteral("Memos"))))
        return 0;
    const QSet<QString> used = ListCommon::usedIds(db_, QStringLiteral("MemoID"));
    Transaction tx(db_);
    QStringList doomed;
    Statement s = db_.prepare(QStringLiteral("SELECT MemoID FROM memo ORDER BY MemoID"));
    while (s.step())
        if (!used.contains(s.text(0)))
            doomed << s.text(0);
    Statement del = db_.prepare(QStringLiteral("DELETE FROM memo WHERE MemoID = ?1"));
    for (const QString& id : doomed) {
        PayeeMemory::forgetMemo(db_, id);
        del.bind(1, id).exec();
    }
    tx.commit();
    return static_cast<int>(doomed.size());
}
