#pragma once

#include "data/Money.h"
#include "transactions/TransactionEditor.h"
#include "users/FileStore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;
class Prompts;

// The fields of one reoccur row as the add/edit dialog holds them.
struct ReoccurFields {
    QString reoccurId;
    QString userId;
    QString fileId;
    QDate nextDate; // invalid while the date box is empty
    QString repeat;
    std::optional<int> daysBefore; // empty while the box is empty
    QString payTypeId;             // the pay type box; not stored for an income
    QString payeeId;
    QString memoId;
    std::optional<Money> amount; // empty while the amount box is empty
    bool expense = true;
    bool cleared = false;
};

// Every rule of the recurring transaction dialog, without a window: the
// defaults of Add and Edit, the Expense/Income choice, the pay type, payee and
// memo boxes, the file box, the OK checks and the saving of the row. The
// payee and memo boxes follow the transaction editor's rules for texts not in
// the list; leaving the payee box always takes the remembered memo and amount.
class ReoccurEditor {
public:
    enum class Mode { Add, Edit };
    using Clock = TransactionEditor::Clock;

    static inline const QString PastDate =
        QStringLiteral("'Next Date' cannot be set to a past date.");
    static inline const QString DateRequired = QStringLiteral("A 'Next Date' is required.");
    static inline const QString PayeeRequired = QStringLiteral("A Payee is required.");
    static inline const QString FileRequired = QStringLiteral("A File is required.");
    static constexpr int MaxDaysBefore = 365;

    ReoccurEditor(const Database& db, Prompts& prompts, QString userId);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    QDate today() const { return clock_ ? clock_() : QDate::currentDate(); }

    // Whether a payee or memo that is not in the list is asked about before
    // it is added (settings "New Payee" and "New Memo", on by default here).
    void setNewPayeePrompt(bool on) { boxes_.setNewPayeePrompt(on); }
    void setNewMemoPrompt(bool on) { boxes_.setNewMemoPrompt(on); }
    bool newPayeePrompt() const { return boxes_.newPayeePrompt(); }
    bool newMemoPrompt() const { return boxes_.newMemoPrompt(); }

    // A new item of the user: next date today, "Monthly", 0 days before,
    // amount 0, the default pay type, Expense chosen, no file.
    void startAdd();
    // The user's item with that identifier; false when there is none. An
    // income item gets the default pay type in its (disabled) box.
    bool startEdit(const QString& reoccurId);

    Mode mode() const { return mode_; }
    ReoccurFields& fields() { return fields_; }
    const ReoccurFields& fields() const { return fields_; }

    // The lists behind the boxes: all pay types, the payees and memos of the
    // chosen side, and the user's register files by name.
    const std::vector<PayType>& payTypes() const { return boxes_.payTypes(); }
    const std::vector<Payee>& payees() const { return boxes_.payees(); }
    const std::vector<Memo>& memos() const { return boxes_.memos(); }
    const std::vector<FileRecord>& files() const { return files_; }
    // Re-reads the lists after a list window closed.
    void reloadLists();

    void chooseExpense(bool expense);
    bool expenseChosen() const { return boxes_.expenseChosen(); }
    bool payTypeEnabled() const { return expenseChosen(); }

    QString payeeName() const;
    // A name of the chosen side (ignoring case) chooses that payee; an empty
    // text clears the choice; any other text is added as a payee of the chosen
    // side, after asking when the prompt is on. False when refused.
    bool enterPayee(const QString& text);
    // Leaving the payee box: the memo and amount this user last saved with
    // the payee replace those of the item, when there are any.
    void leavePayee();

    QString memoText() const;
    bool enterMemo(const QString& text);

    // The file box takes only the user's files; false for any other.
    bool chooseFile(const QString& fileId);

    // The OK button's checks in order, each refusal shown with its message;
    // on success the payee memory is updated and true returned.
    bool ok();
    // After OK: writes the row (a new one in Add).
    void save();

private:
    void toBoxes() const;
    void fromBoxes();

    const Database& db_;
    Prompts& prompts_;
    QString userId_;
    Clock clock_;
    Mode mode_ = Mode::Add;
    ReoccurFields fields_;
    // The transaction editor's boxes: its lists and its rules for a payee or
    // memo that is not in the list.
    mutable TransactionEditor boxes_;
    std::vector<FileRecord> files_;
};
