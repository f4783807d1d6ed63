/*
 * Works out what the Bank total would be if chosen uncleared transactions were cleared, and then
 * clears them. load() comes first: it sets the statement date, the starting total and the
 * candidate rows that everything else uses. Ticking changes only the rows in memory, and the
 * balances are summed afresh at each call. finish() writes the ticks to the database but leaves
 * the loaded rows and total as they were, so current figures need another load().
 */
#include "reconcile/Reconciliation.h"

#include "data/RegisterView.h"
#include "engine/Database.h"

Reconciliation::Reconciliation(const Database& db, QString fileId)
    : db_(db), fileId_(std::move(fileId)) {}

void Reconciliation::load(const QDate& statementDate) {
    statementDate_ = statementDate;
    items_.clear();
    // The footer's own rule, so that a finished reconciliation shows the same
    // Bank total as the register does afterwards.
    RegisterView view(db_, Regional::defaults());
    view.setFileId(fileId_);
    bank_ = view.UpdateBankTotal();

    // The outer joins keep transactions whose pay type, payee or memo record is missing. The last
    // column tells a missing pay type from one that exists, and the RegisterID gives rows of the
    // same date a fixed order.
    Statement s = db_.prepare(QStringLiteral(
        "SELECT Register.RegisterID, Register.TransDate, Paytype.PayType, Register.CheckNo, "
        "Payee.Payee, Memo.Memo, Register.Amount, Register.Expense, "
        "Paytype.PayTypeID IS NOT NULL "
        "FROM Register LEFT OUTER JOIN Paytype ON (Register.PayTypeID = Paytype.PayTypeID) "
        "LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID) "
        "LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID) "
        "WHERE Register.FileID = ?1 AND Register.ClearDate IS NULL "
        "AND Register.TransDate <= ?2 "
        "ORDER BY Register.TransDate, Register.RegisterID"));
    s.bind(1, fileId_).bind(2, statementDate);
    while (s.step()) {
        ReconcileItem item;
        item.registerId = s.text(0);
        item.transDate = s.date(1);
        item.payType = s.text(2);
        if (auto n = s.optInteger(3))
            item.checkNo = static_cast<int>(*n);
        item.payee = s.text(4);
        item.memo = s.text(5);
        item.amount = moneyAt(s, 6);
        item.expense = s.boolean(7);
        const bool payTypeExists = s.boolean(8);
        // Income of 100.00 contributes 100.00 and an expense of 25.00 contributes -25.00. Other
        // expenses keep the default contribution. The comparison with "Void" is case-sensitive.
        if (!item.expense)
            item.contribution = item.amount;
        else if (payTypeExists && item.payType != QLatin1String("Void"))
            item.contribution = -item.amount;
        items_.push_back(std::move(item));
    }
}

// An index past the end is ignored.
void Reconciliation::setTicked(size_t index, bool ticked) {
    if (index < items_.size())
        items_[index].ticked = ticked;
}

void Reconciliation::setAllTicked(bool ticked) {
    for (ReconcileItem& item : items_)
        item.ticked = ticked;
}

int Reconciliation::tickedCount() const {
    int n = 0;
    for (const ReconcileItem& item : items_)
        n += item.ticked ? 1 : 0;
    return n;
}

// With a Bank total of 500.00 and a ticked income of 100.00 and expense of 25.00, the result is
// 575.00.
Money Reconciliation::clearedBalance() const {
    Money total = bank_;
    for (const ReconcileItem& item : items_)
        if (item.ticked)
            total += item.contribution;
    return total;
}

// Negative when the cleared balance exceeds the statement: 560.00 against 575.00 gives -15.00.
Money Reconciliation::difference(Money statementBalance) const {
    return statementBalance - clearedBalance();
}

int Reconciliation::finish() {
    Transaction tx(db_);
    // The ClearDate test skips rows cleared since load(). Those add 0 to the count, so the result
    // can be lower than tickedCount().
    Statement update =
        db_.prepare(QStringLiteral("UPDATE register SET ClearDate = ?1 "
                                   "WHERE RegisterID = ?2 AND FileID = ?3 AND ClearDate IS NULL"));
    int cleared = 0;
    for (const ReconcileItem& item : items_) {
        if (!item.ticked)
            continue;
        update.bind(1, statementDate_).bind(2, item.registerId).bind(3, fileId_);
        update.exec();
        cleared += db_.changes();
    }
    tx.commit();
    return cleared;
}
