#include "data/RegisterView.h"

#include "engine/Database.h"
#include "platform/RegionalText.h"

#include <QHash>

namespace {

enum Column {
    cRegisterID, cPayTypeID, cFileID, cTransDate, cPayType, cMemoID, cPayeeID, cCheckNo, cPayee,
    cMemo, cAmount, cExpense, cBalance, cClearDate, cTag, cPrint
};

void bindAll(Statement& s, const QString& fileId, const QVector<RegisterQuery::Condition>& filter) {
    s.bind(":FileID", fileId);
    for (const RegisterQuery::Condition& c : filter)
        for (const auto& [name, value] : c.params)
            s.bindVariant(name.toUtf8().constData(), value);
}

} // namespace

RegisterView::RegisterView(const Database& db, Regional regional, QObject* parent)
    : QObject(parent), db_(db), regional_(std::move(regional)) {}

Money RegisterView::readBeginBal() const {
    Statement s = db_.prepare(QStringLiteral("SELECT BeginBal FROM file WHERE FileID = ?1"));
    s.bind(1, fileId_);
    return s.step() ? s.money(0) : Money();
}

void RegisterView::open() {
    emit aboutToOpen();
    rows_.clear();
    open_ = false;
    try {
        Statement s = db_.prepare(query_.sql());
        bindAll(s, fileId_, query_.filter());
        while (s.step()) {
            RegisterRow r;
            r.registerId = s.text(cRegisterID);
            r.payTypeId = s.text(cPayTypeID);
            r.fileId = s.text(cFileID);
            r.transDate = s.date(cTransDate);
            r.payType = s.text(cPayType);
            r.memoId = s.text(cMemoID);
            r.payeeId = s.text(cPayeeID);
            if (auto n = s.optInteger(cCheckNo))
                r.checkNo = static_cast<int>(*n);
            r.payee = s.text(cPayee);
            r.memo = s.text(cMemo);
            r.amount = s.money(cAmount);
            r.expense = s.boolean(cExpense);
            r.balance = s.money(cBalance);
            r.clearDate = s.date(cClearDate);
            r.tag = s.boolean(cTag);
            r.print = s.boolean(cPrint);
            rows_.push_back(std::move(r));
        }
        open_ = true;
        ComputeBalances();
    } catch (...) {
        emit opened();
        throw;
    }
    emit opened();
}

void RegisterView::close() {
    emit aboutToOpen();
    rows_.clear();
    open_ = false;
    emit opened();
}

void RegisterView::ComputeBalances() {
    beginBal_ = readBeginBal();
    if (query_.isFiltered()) {
        // Each shown row keeps its balance in the whole register.
        QHash<QString, Money> whole;
        whole.reserve(static_cast<qsizetype>(rows_.size()) * 2);
        Statement ref = db_.prepare(query_.referenceSql());
        ref.bind(":FileID", fileId_);
        Money running;
        while (ref.step()) {
            running += ref.money(9);
            whole.insert(ref.text(0), running);
        }
        for (RegisterRow& r : rows_) {
            const auto it = whole.constFind(r.registerId);
            if (it != whole.constEnd())
                r.balance = *it + beginBal_;
        }
    } else {
        Money running;
        for (RegisterRow& r : rows_) {
            running += r.balance;
            r.balance = running + beginBal_;
        }
    }
    footer_[0] = QStringLiteral("Beginning ") + RegionalText::formatCurrency(beginBal_, regional_);
    emit footerChanged();
}

int RegisterView::indexOf(const QString& registerId) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].registerId == registerId)
            return static_cast<int>(i);
    return -1;
}

Money RegisterView::total(bool clearedOnly) const {
    // Read from the table, not the view, so that a filter never changes the
    // totals. An expense whose pay type row is missing counts nothing.
    QString sql = QStringLiteral(
        "SELECT File.BeginBal + COALESCE((SELECT SUM(CASE WHEN Register.Expense <> 1 "
        "THEN Register.Amount WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' "
        "THEN 0 ELSE -Register.Amount END) "
        "FROM Register LEFT OUTER JOIN Paytype ON (Paytype.PayTypeID = Register.PayTypeID) "
        "WHERE Register.FileID = File.FileID%1), 0) FROM File WHERE File.FileID = ?1");
    sql = sql.arg(clearedOnly ? QStringLiteral(" AND Register.ClearDate IS NOT NULL") : QString());
    Statement s = db_.prepare(sql);
    s.bind(1, fileId_);
    return s.step() ? s.money(0) : Money();
}

Money RegisterView::UpdateActualTotal() {
    try {
        actual_ = total(false);
        footer_[1] = QStringLiteral("Actual ") + RegionalText::formatCurrency(actual_, regional_);
        emit footerChanged();
    } catch (...) {
        close();
        open();
        throw;
    }
    close();
    open();
    return actual_;
}

Money RegisterView::UpdateBankTotal() {
    bank_ = total(true);
    footer_[2] = QStringLiteral("Bank ") + RegionalText::formatCurrency(bank_, regional_);
    emit footerChanged();
    return bank_;
}

void RegisterView::RefreshRegister() {
    UpdateActualTotal();
    UpdateBankTotal();
}

void RegisterView::ApplySortOrder(const QString& setting) {
    const QString orderBy = RegisterQuery::orderByFromSetting(setting);
    if (orderBy.isEmpty())
        return;
    close();
    query_.setOrderByLine(orderBy);
    open();
}
