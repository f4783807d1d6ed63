#pragma once

#include "data/Money.h"
#include "transactions/MemoList.h"
#include "transactions/PayTypeList.h"
#include "transactions/PayeeList.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;
class Prompts;

// The fields of one register row as the transaction editor holds them.
struct TransactionFields {
    QString registerId;
    QString fileId;
    QDate transDate;
    QString payTypeId;
    std::optional<int> checkNo;
    QString payeeId;
    QString memoId;
    std::optional<Money> amount; // empty while the amount box is empty
    bool expense = true;
    QDate clearDate; // invalid while uncleared
    bool tag = false;
    bool print = false;
};

// Every rule of the transaction editor, without a window: the defaults of Add
// and Edit, the Expense/Income choice, the pay type, payee and memo boxes, the
// OK checks and the finishing steps that post the row. The window moves values
// between its controls and this class and asks it what to enable.
class TransactionEditor {
public:
    enum class Mode { Add, Edit };
    using Clock = std::function<QDate()>;

    static inline const QString CheckNoRequired =
        QStringLiteral("'Check' and 'Void' Pay Types must have a Check No.");
    static inline const QString PayeeRequired = QStringLiteral("A Payee is required.");

    TransactionEditor(const Database& db, Prompts& prompts, QString userId, QString fileId);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    QDate today() const { return clock_ ? clock_() : QDate::currentDate(); }

    // Whether a typed payee or memo that is not in the list is asked about
    // before it is added (settings "New Payee" and "New Memo").
    void setNewPayeePrompt(bool on) { newPayeePrompt_ = on; }
    void setNewMemoPrompt(bool on) { newMemoPrompt_ = on; }
    bool newPayeePrompt() const { return newPayeePrompt_; }
    bool newMemoPrompt() const { return newMemoPrompt_; }

    // A new row of the file on date: default pay type, next check number,
    // amount 0, Expense chosen.
    void startAdd(const QDate& date);
    // The row of the file with that identifier; false when the file has none.
    // An income gets the default pay type in its (hidden) box and an empty check
    // number the next one; both are emptied again on saving where they do not
    // belong.
    bool startEdit(const QString& registerId);

    Mode mode() const { return mode_; }
    TransactionFields& fields() { return fields_; }
    const TransactionFields& fields() const { return fields_; }

    // The lists behind the boxes: all pay types, and the payees and memos of
    // the chosen side, in list order.
    const std::vector<PayType>& payTypes() const { return payTypes_; }
    const std::vector<Payee>& payees() const { return payees_; }
    const std::vector<Memo>& memos() const { return memos_; }
    // Re-reads the three lists (after a list window closed); a chosen entry
    // that was deleted meanwhile is no longer chosen.
    void reloadLists();

    // The Expense/Income choice. Income disables the pay type and check number
    // boxes; the payee and memo lists follow the side. On a switch of side, a
    // chosen payee or memo that the new side does not list is no longer chosen.
    void chooseExpense(bool expense);
    bool expenseChosen() const { return expenseChosen_; }
    bool payTypeEnabled() const { return expenseChosen_; }
    bool checkNoEnabled() const {
        return expenseChosen_ && PayTypeList::carriesCheckNo(payTypeName());
    }

    // The pay type box changed; the check number is kept as it is.
    void setPayType(const QString& payTypeId) { fields_.payTypeId = payTypeId; }
    // The name shown in the pay type box; empty when none is chosen.
    QString payTypeName() const;
    // Leaving the pay type box: a pay type with Cleared set marks the
    // transaction cleared today, replacing any date.
    void leavePayType();

    // The payee box's text for the chosen payee.
    QString payeeName() const;
    // The payee box was given a text. A name of the chosen side (ignoring case)
    // chooses that payee; an empty text clears the choice; any other text is
    // added as a new payee of the chosen side, after asking when the prompt is
    // on. False when the user refused the new payee: nothing changed.
    bool enterPayee(const QString& text);
    // Leaving the payee box: with a payee chosen, no memo and amount 0, the
    // memo and amount this user last saved with the payee are filled in.
    void leavePayee();

    QString memoText() const;
    bool enterMemo(const QString& text);

    // The OK button's checks in order, each refusal shown with its message;
    // true when all pass.
    bool ok();
    // After OK: empties what does not belong (check number of other pay types,
    // pay type and check number of an income) and posts the row together with
    // the payee memory, in one database transaction. Returns its RegisterID.
    QString finish();

private:
    void reloadSideLists();

    const Database& db_;
    Prompts& prompts_;
    QString userId_;
    QString fileId_;
    Clock clock_;
    Mode mode_ = Mode::Add;
    TransactionFields fields_;
    bool expenseChosen_ = true;
    bool newPayeePrompt_ = false;
    bool newMemoPrompt_ = false;
    std::vector<PayType> payTypes_;
    std::vector<Payee> payees_;
    std::vector<Memo> memos_;
};
