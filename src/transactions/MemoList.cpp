/*
 * Presents the memo table as Memo values on top of a SidedList, which does the searching, writing
 * and deleting. The constructor describes the table to that list, and the toMemo helpers turn its
 * generic entries into memos on the way out. The three descriptions travel as the list's extras,
 * matched by position alone.
 */
#include "transactions/MemoList.h"

#include "transactions/PayeeMemory.h"

namespace {

// The positions follow the extras named in the constructor. value() gives an empty string for a
// missing position, so a short extras list is harmless.
Memo toMemo(const SidedList::Entry& e) {
    return {e.id, e.name, e.expense, e.extras.value(0), e.extras.value(1), e.extras.value(2)};
}

std::optional<Memo> toMemo(const std::optional<SidedList::Entry>& e) {
    return e ? std::optional<Memo>(toMemo(*e)) : std::nullopt;
}

} // namespace

// The order of the description columns here must match toMemo, create and editDescriptions.
// forgetMemo is called for each memo deleted, inside the deleting transaction.
MemoList::MemoList(const Database& db)
    : list_(db, {QStringLiteral("memo"),
                 QStringLiteral("MemoID"),
                 QStringLiteral("Memo"),
                 {QStringLiteral("Description1"), QStringLiteral("Description2"),
                  QStringLiteral("Description3")},
                 QStringLiteral("Memo"),
                 QStringLiteral("Memos"),
                 &PayeeMemory::forgetMemo}) {}

std::vector<Memo> MemoList::all(std::optional<bool> expense) const {
    std::vector<Memo> list;
    for (const SidedList::Entry& e : list_.all(expense))
        list.push_back(toMemo(e));
    return list;
}

std::optional<Memo> MemoList::find(const QString& id) const {
    return toMemo(list_.find(id));
}

std::optional<Memo> MemoList::findByName(const QString& text, std::optional<bool> expense) const {
    return toMemo(list_.findByName(text, expense));
}

QHash<QString, QString> MemoList::idsByNameKey() const {
    return list_.idsByNameKey();
}

QString MemoList::create(const QString& text, bool expense, const QString& description1,
                         const QString& description2, const QString& description3) {
    return list_.create(text, expense, {description1, description2, description3});
}

// Only identifier, text and side reach the table this way; descriptions held in the entries'
// extras are not written.
void MemoList::createMany(const std::vector<SidedList::Entry>& entries) {
    list_.createMany(entries);
}

QString MemoList::findOrCreate(const QString& text, bool expense) {
    return list_.findOrCreate(text, expense);
}

QString MemoList::refuseNewName(const QString& text, bool expense) const {
    return list_.refuseNewName(text, expense);
}

// All three descriptions are written together, so a caller changing one must pass the other two
// with their present values.
void MemoList::editDescriptions(const QString& id, const QString& description1,
                                const QString& description2, const QString& description3) {
    list_.editExtras(id, {description1, description2, description3});
}

bool MemoList::remove(const QString& id, Prompts& prompts) {
    return list_.remove(id, prompts);
}

int MemoList::deleteAllUnused(Prompts& prompts) {
    return list_.deleteAllUnused(prompts);
}
