/*
 * Holds one register row in memory while it is entered, then writes it. startAdd or startEdit
 * fills the fields, the enter and leave methods change them as the boxes are used, ok checks them,
 * and finish inserts or updates the row according to the mode. The chosen side is kept apart from
 * the row's expense field until ok copies it over, and it decides which payees and memos are
 * loaded. Payees and memos typed in new are created as they are entered, not when the row is
 * saved.
 */
#include "transactions/TransactionEditor.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Prompts.h"
#include "transactions/ListCommon.h"
#include "transactions/NextCheckNo.h"
#include "transactions/PayeeMemory.h"

namespace {

QString notInListQuestion(const QString& text, const QString& list) {
    return text + u": Is not in your " + list + u" List,\nClick Yes if you want to use it.";
}

} // namespace

TransactionEditor::TransactionEditor(const Database& db, Prompts& prompts, QString userId,
                                     QString fileId)
    : db_(db), prompts_(prompts), userId_(std::move(userId)), fileId_(std::move(fileId)) {
    reloadLists();
}

void TransactionEditor::reloadLists() {
    payTypes_ = PayTypeList(db_).all();
    reloadSideLists();
    // An entry deleted in a list window meanwhile must not be saved.
    if (!fields_.payTypeId.isEmpty() && !PayTypeList(db_).find(fields_.payTypeId))
        fields_.payTypeId.clear();
    // Looked up in the database and not in payees_, which holds only the chosen side: an existing
    // payee of the other side would otherwise be taken for a deleted one.
    if (!fields_.payeeId.isEmpty() && !PayeeList(db_).find(fields_.payeeId))
        fields_.payeeId.clear();
    if (!fields_.memoId.isEmpty() && !MemoList(db_).find(fields_.memoId))
        fields_.memoId.clear();
}

void TransactionEditor::reloadSideLists() {
    payees_ = PayeeList(db_).all(expenseChosen_);
    memos_ = MemoList(db_).all(expenseChosen_);
}

void TransactionEditor::startAdd(const QDate& date) {
    mode_ = Mode::Add;
    fields_ = TransactionFields{};
    // The identifier is made before the row exists, so finish can insert with it and return it
    // without reading anything back.
    fields_.registerId = NewRecordId();
    fields_.fileId = fileId_;
    fields_.transDate = date;
    fields_.amount = Money();
    fields_.payTypeId = PayTypeList(db_).defaultId();
    fields_.checkNo = NextCheckNo(db_, fileId_);
    chooseExpense(true);
}

bool TransactionEditor::startEdit(const QString& registerId) {
    Statement s = db_.prepare(QStringLiteral(
        "SELECT RegisterID, FileID, TransDate, PayTypeID, CheckNo, PayeeID, MemoID, Amount, "
        "Expense, ClearDate, Tag, Print FROM register WHERE RegisterID = ?1 AND FileID = ?2"));
    // The file is part of the condition, so an identifier belonging to another file is reported as
    // not found.
    s.bind(1, registerId).bind(2, fileId_);
    if (!s.step())
        return false;
    // Nothing is changed before the row has been found, so a false return leaves the former mode
    // and fields in place.
    mode_ = Mode::Edit;
    fields_ = TransactionFields{};
    fields_.registerId = s.text(0);
    fields_.fileId = s.text(1);
    fields_.transDate = s.date(2);
    fields_.payTypeId = s.text(3);
    if (const auto n = s.optInteger(4))
        fields_.checkNo = static_cast<int>(*n);
    fields_.payeeId = s.text(5);
    fields_.memoId = s.text(6);
    fields_.amount = moneyAt(s, 7);
    fields_.expense = s.boolean(8);
    fields_.clearDate = s.date(9);
    fields_.tag = s.boolean(10);
    fields_.print = s.boolean(11);
    if (fields_.expense) {
        chooseExpense(true);
    } else {
        // So that the box is not empty should the user switch to Expense.
        fields_.payTypeId = PayTypeList(db_).defaultId();
        chooseExpense(false);
    }
    // Only a proposal for the box: finish empties it again for an income or for a pay type that
    // carries no check number.
    if (!fields_.checkNo)
        fields_.checkNo = NextCheckNo(db_, fileId_);
    return true;
}

// Switches the lists only. The row's own expense field keeps its old value until ok.
void TransactionEditor::chooseExpense(bool expense) {
    expenseChosen_ = expense;
    reloadSideLists();
}

QString TransactionEditor::payTypeName() const {
    for (const PayType& p : payTypes_)
        if (p.id == fields_.payTypeId)
            return p.name;
    return {};
}

// Does nothing when no pay type is chosen or the chosen one is not marked cleared; an existing
// clear date then stays.
void TransactionEditor::leavePayType() {
    for (const PayType& p : payTypes_)
        if (p.id == fields_.payTypeId && p.cleared)
            fields_.clearDate = today();
}

QString TransactionEditor::payeeName() const {
    if (fields_.payeeId.isEmpty())
        return {};
    for (const Payee& p : payees_)
        if (p.id == fields_.payeeId)
            return p.name;
    // A payee of the other side (the side was switched) still shows its name.
    const auto p = PayeeList(db_).find(fields_.payeeId);
    return p ? p->name : QString();
}

// Tries the cheapest answer first: empty text, unchanged text, a name in the loaded list, and only
// then a new payee. The question is therefore asked only for a name that the chosen side lacks.
bool TransactionEditor::enterPayee(const QString& text) {
    if (text.isEmpty()) {
        fields_.payeeId.clear();
        return true;
    }
    if (!fields_.payeeId.isEmpty() && text == payeeName())
        return true;
    for (const Payee& p : payees_) {
        // Ignores case, so typing "grocer" chooses an existing "Grocer" instead of adding a second
        // one.
        if (ListCommon::sameName(p.name, text)) {
            fields_.payeeId = p.id;
            return true;
        }
    }
    // With the prompt off, the && skips the question and the payee is added at once. With it on,
    // an answer other than Yes leaves the choice unchanged.
    if (newPayeePrompt_ && prompts_.ask(notInListQuestion(text, QStringLiteral("Payee")),
                                        {Prompts::Button::Yes, Prompts::Button::No},
                                        Prompts::Icon::Information) != Prompts::Button::Yes)
        return false;
    // Created right away, so cancelling the editor later does not take the payee back. The list is
    // then read again to include it.
    fields_.payeeId = PayeeList(db_).create(text, expenseChosen_);
    reloadSideLists();
    return true;
}

void TransactionEditor::leavePayee() {
    // An empty amount counts as 0 here. With a payee chosen, no memo and an amount of 12.50,
    // nothing is filled in, so what the user typed is not overwritten.
    if (fields_.payeeId.isEmpty() || !fields_.memoId.isEmpty() ||
        !fields_.amount.value_or(Money()).isZero())
        return;
    if (const auto remembered = PayeeMemory(db_, userId_).find(fields_.payeeId)) {
        fields_.memoId = remembered->memoId;
        fields_.amount = remembered->amount;
    }
}

QString TransactionEditor::memoText() const {
    if (fields_.memoId.isEmpty())
        return {};
    for (const Memo& m : memos_)
        if (m.id == fields_.memoId)
            return m.memo;
    // memos_ holds only the chosen side, so a memo of the other side has to be read from the
    // database.
    const auto m = MemoList(db_).find(fields_.memoId);
    return m ? m->memo : QString();
}

// Follows the same steps as enterPayee, with the memo list and its own prompt setting.
bool TransactionEditor::enterMemo(const QString& text) {
    if (text.isEmpty()) {
        fields_.memoId.clear();
        return true;
    }
    if (!fields_.memoId.isEmpty() && text == memoText())
        return true;
    for (const Memo& m : memos_) {
        if (ListCommon::sameName(m.memo, text)) {
            fields_.memoId = m.id;
            return true;
        }
    }
    if (newMemoPrompt_ && prompts_.ask(notInListQuestion(text, QStringLiteral("Memo")),
                                       {Prompts::Button::Yes, Prompts::Button::No},
                                       Prompts::Icon::Information) != Prompts::Button::Yes)
        return false;
    fields_.memoId = MemoList(db_).create(text, expenseChosen_);
    reloadSideLists();
    return true;
}

bool TransactionEditor::ok() {
    if (expenseChosen_) {
        fields_.expense = true;
        // Checked for expenses only, since finish drops the check number of an income anyway.
        if (PayTypeList::carriesCheckNo(payTypeName()) && !fields_.checkNo) {
            prompts_.error(CheckNoRequired);
            return false;
        }
    } else {
        fields_.expense = false;
    }
    // An empty or negative amount becomes 0, so -5 is saved as 0. This also guarantees a value for
    // the dereference below. It happens before the payee check, so the amount stays 0 even when OK
    // is then refused.
    if (!fields_.amount || fields_.amount->isNegative())
        fields_.amount = Money();
    if (fields_.payeeId.isEmpty()) {
        prompts_.error(PayeeRequired);
        return false;
    }
    // Reached only when the checks have passed, so a refused entry does not change what leavePayee
    // later fills in.
    PayeeMemory(db_, userId_).remember(fields_.payeeId, fields_.memoId, *fields_.amount);
    return true;
}

// Expects ok to have returned true: that call set the expense field and made sure there is a
// payee. The fields are changed here too, so the editor afterwards holds what was written.
QString TransactionEditor::finish() {
    if (!PayTypeList::carriesCheckNo(payTypeName()))
        fields_.checkNo.reset();
    if (!expenseChosen_) {
        fields_.payTypeId.clear();
        fields_.checkNo.reset();
    }
    // Both statements use the same parameter names, so one chain of binds serves either. A new
    // column has to be added to both texts and to the chain.
    const QString sql =
        mode_ == Mode::Add
            ? QStringLiteral("INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, "
                             "ClearDate, PayTypeID, PayeeID, MemoID, Expense, Amount, Tag, Print) "
                             "VALUES (:id, :file, :date, :checkNo, :cleared, :payType, :payee, "
                             ":memo, :expense, :amount, :tag, :print)")
            : QStringLiteral("UPDATE register SET TransDate = :date, CheckNo = :checkNo, "
                             "ClearDate = :cleared, PayTypeID = :payType, PayeeID = :payee, "
                             "MemoID = :memo, Expense = :expense, Amount = :amount, Tag = :tag, "
                             "Print = :print WHERE RegisterID = :id AND FileID = :file");
    Statement s = db_.prepare(sql);
    // Pay type and memo may be empty and are then stored as null. The payee is bound as it is,
    // because ok refuses a row without one.
    s.bind(":id", fields_.registerId)
        .bind(":file", fields_.fileId)
        .bind(":date", fields_.transDate)
        .bind(":checkNo", fields_.checkNo)
        .bind(":cleared", fields_.clearDate)
        .bindTextOrNull(":payType", fields_.payTypeId)
        .bind(":payee", fields_.payeeId)
        .bindTextOrNull(":memo", fields_.memoId)
        .bind(":expense", fields_.expense)
        .bind(":amount", fields_.amount.value_or(Money()))
        .bind(":tag", fields_.tag)
        .bind(":print", fields_.print);
    s.exec();
    return fields_.registerId;
}
