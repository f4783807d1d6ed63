/*
 * Holds the fields of one recurring transaction while it is added or edited. Pay type, payee, memo
 * and amount are handled by boxes_, which has its own copy of them: toBoxes() hands them over
 * before a call and fromBoxes() fetches them back. startAdd() or startEdit() begins, ok() checks
 * and completes the fields, and save() writes them without checks of its own, so ok() has to come
 * first.
 */
#include "recurring/ReoccurEditor.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "recurring/Schedule.h"
#include "transactions/PayeeMemory.h"

#include <algorithm>

ReoccurEditor::ReoccurEditor(const Database& db, Prompts& prompts, QString userId)
    : db_(db), prompts_(prompts), userId_(std::move(userId)),
      boxes_(db, prompts, userId_, QString()) {
    boxes_.setNewPayeePrompt(true);
    boxes_.setNewMemoPrompt(true);
    reloadLists();
}

// Copies only the four fields that both sides have. Date, repeat, file and the other fields live
// in fields_ alone.
void ReoccurEditor::toBoxes() const {
    TransactionFields& b = boxes_.fields();
    b.payTypeId = fields_.payTypeId;
    b.payeeId = fields_.payeeId;
    b.memoId = fields_.memoId;
    b.amount = fields_.amount;
}

// Has to follow each call that may change the boxes' fields; otherwise the next toBoxes() would
// overwrite the change with the old values.
void ReoccurEditor::fromBoxes() {
    const TransactionFields& b = boxes_.fields();
    fields_.payTypeId = b.payTypeId;
    fields_.payeeId = b.payeeId;
    fields_.memoId = b.memoId;
    fields_.amount = b.amount;
}

void ReoccurEditor::reloadLists() {
    toBoxes();
    boxes_.reloadLists();
    fromBoxes();
    files_ = FileStore(db_).files(userId_);
    std::stable_sort(files_.begin(), files_.end(), [](const FileRecord& a, const FileRecord& b) {
        return QString::compare(a.fileName, b.fileName, Qt::CaseInsensitive) < 0;
    });
    // Runs after files_ has been read again, since chooseFile() looks the file up there. A file
    // that is no longer listed is deselected, and ok() then asks for one.
    if (!fields_.fileId.isEmpty() && !chooseFile(fields_.fileId))
        fields_.fileId.clear();
}

void ReoccurEditor::startAdd() {
    mode_ = Mode::Add;
    fields_ = ReoccurFields{};
    fields_.reoccurId = NewRecordId();
    fields_.userId = userId_;
    fields_.nextDate = today();
    fields_.daysBefore = 0;
    fields_.amount = Money();
    fields_.payTypeId = PayTypeList(db_).defaultId();
    fields_.repeat = Schedule::Monthly;
    // Comes last, because it passes the pay type and amount set above through the boxes.
    chooseExpense(true);
}

// Reads only an item of this user. If none is found, mode and fields stay as they were, because
// both are set only after the row has been read.
bool ReoccurEditor::startEdit(const QString& reoccurId) {
    Statement s = db_.prepare(QStringLiteral(
        "SELECT ReoccurID, UserID, FileID, NextDate, \"Repeat\", DaysBefore, PayTypeID, PayeeID, "
        "MemoID, Amount, Expense, Cleared FROM reoccur WHERE ReoccurID = ?1 AND UserID = ?2"));
    s.bind(1, reoccurId).bind(2, userId_);
    if (!s.step())
        return false;
    mode_ = Mode::Edit;
    fields_ = ReoccurFields{};
    fields_.reoccurId = s.text(0);
    fields_.userId = s.text(1);
    fields_.fileId = s.text(2);
    fields_.nextDate = s.date(3);
    fields_.repeat = s.text(4);
    fields_.daysBefore = static_cast<int>(s.integer(5));
    fields_.payTypeId = s.text(6);
    fields_.payeeId = s.text(7);
    fields_.memoId = s.text(8);
    fields_.amount = moneyAt(s, 9);
    fields_.expense = s.boolean(10);
    fields_.cleared = s.boolean(11);
    if (fields_.expense) {
        chooseExpense(true);
    } else {
        // So that the box is not empty should the user switch to Expense.
        fields_.payTypeId = PayTypeList(db_).defaultId();
        chooseExpense(false);
    }
    return true;
}

void ReoccurEditor::chooseExpense(bool expense) {
    toBoxes();
    boxes_.chooseExpense(expense);
    fromBoxes();
}

QString ReoccurEditor::payeeName() const {
    toBoxes();
    return boxes_.payeeName();
}

bool ReoccurEditor::enterPayee(const QString& text) {
    toBoxes();
    const bool taken = boxes_.enterPayee(text);
    fromBoxes();
    return taken;
}

// A remembered payee replaces memo and amount, also where the user has already entered some; an
// unknown one changes nothing.
void ReoccurEditor::leavePayee() {
    if (fields_.payeeId.isEmpty())
        return;
    if (const auto remembered = PayeeMemory(db_, userId_).find(fields_.payeeId)) {
        fields_.memoId = remembered->memoId;
        fields_.amount = remembered->amount;
    }
}

QString ReoccurEditor::memoText() const {
    toBoxes();
    return boxes_.memoText();
}

bool ReoccurEditor::enterMemo(const QString& text) {
    toBoxes();
    const bool taken = boxes_.enterMemo(text);
    fromBoxes();
    return taken;
}

// An empty identifier is a valid choice and clears the file. An unknown one is refused and leaves
// the present choice in place.
bool ReoccurEditor::chooseFile(const QString& fileId) {
    if (fileId.isEmpty()) {
        fields_.fileId.clear();
        return true;
    }
    const bool known = std::any_of(files_.begin(), files_.end(),
                                   [&](const FileRecord& f) { return f.fileId == fileId; });
    if (known)
        fields_.fileId = fileId;
    return known;
}

// Checks run one at a time, and the first failure is shown and ends the method. Missing values
// that have a default are filled in on the way, so fields may have changed even when the result is
// false.
bool ReoccurEditor::ok() {
    // An empty date is reported as missing below, not as a past one.
    if (fields_.nextDate.isValid() && today() > fields_.nextDate) {
        prompts_.error(PastDate);
        return false;
    }
    fields_.expense = expenseChosen();
    // A missing or negative amount becomes a default Money, which also makes sure that the amount
    // dereferenced below has a value.
    if (!fields_.amount || fields_.amount->isNegative())
        fields_.amount = Money();
    if (!fields_.nextDate.isValid()) {
        prompts_.error(DateRequired);
        return false;
    }
    if (!fields_.daysBefore || *fields_.daysBefore < 0)
        fields_.daysBefore = 0;
    if (fields_.payeeId.isEmpty()) {
        prompts_.error(PayeeRequired);
        return false;
    }
    if (fields_.fileId.isEmpty()) {
        prompts_.error(FileRequired);
        return false;
    }
    // Placed after the last check, so that a refused entry does not change what leavePayee()
    // offers next time.
    PayeeMemory(db_, userId_).remember(fields_.payeeId, fields_.memoId, *fields_.amount);
    // The pay type box decides, also for an income item whose pay type is not
    // stored: that box shows the default pay type unless the user chose another.
    fields_.cleared = false;
    for (const PayType& p : payTypes())
        if (p.id == fields_.payTypeId)
            fields_.cleared = p.cleared;
    return true;
}

void ReoccurEditor::save() {
    // Both statements use the same parameter names, so one chain of binds serves them; a parameter
    // added to one has to be added to the other.
    const QString sql =
        mode_ == Mode::Add
            ? QStringLiteral("INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, "
                             "\"Repeat\", DaysBefore, PayTypeID, PayeeID, MemoID, Amount, "
                             "Expense, Cleared) VALUES (:id, :user, :file, :next, :repeat, "
                             ":days, :payType, :payee, :memo, :amount, :expense, :cleared)")
            : QStringLiteral("UPDATE reoccur SET FileID = :file, NextDate = :next, "
                             "\"Repeat\" = :repeat, DaysBefore = :days, PayTypeID = :payType, "
                             "PayeeID = :payee, MemoID = :memo, Amount = :amount, "
                             "Expense = :expense, Cleared = :cleared "
                             "WHERE ReoccurID = :id AND UserID = :user");
    Statement s = db_.prepare(sql);
    s.bind(":id", fields_.reoccurId)
        .bind(":user", userId_)
        .bind(":file", fields_.fileId)
        .bind(":next", fields_.nextDate)
        .bind(":repeat", fields_.repeat)
        .bind(":days", fields_.daysBefore.value_or(0))
        .bindTextOrNull(":payType", fields_.expense ? fields_.payTypeId : QString())
        .bind(":payee", fields_.payeeId)
        .bindTextOrNull(":memo", fields_.memoId)
        .bind(":amount", fields_.amount.value_or(Money()))
        .bind(":expense", fields_.expense)
        .bind(":cleared", fields_.cleared);
    s.exec();
}
