#include "data/RegisterView.h"

#include "engine/Database.h"
#include "platform/RegionalText.h"

#include <QHash>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Pay types, payees and memos repeat over thousands of rows: each distinct text
// is converted once and shared by every row that shows it.
class TextPool {
public:
    QString get(QByteArrayView bytes) {
        if (bytes.isEmpty())
            return {};
        const std::string_view key(bytes.data(), static_cast<size_t>(bytes.size()));
        const auto it = pool_.find(key);
        if (it != pool_.end())
            return it->second;
        const QString text = QString::fromUtf8(bytes);
        pool_.emplace(std::string(key), text);
        return text;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> pool_;
};

} // namespace

RegisterView::RegisterView(const Database& db, Regional regional, QObject* parent)
    : QObject(parent), db_(db), regional_(std::move(regional)) {}

Money RegisterView::readBeginBal() const {
    Statement s = db_.prepare(QStringLiteral("SELECT BeginBal FROM file WHERE FileID = ?1"));
    s.bind(1, fileId_);
    return s.step() ? moneyAt(s, 0) : Money();
}

void RegisterView::open() {
    emit aboutToOpen();
    rows_.clear();
    open_ = false;
    try {
        Statement s = db_.prepare(query_.sql());
        bindAll(s, fileId_, query_.filter());
        TextPool pool;
        while (s.step()) {
            RegisterRow r;
            r.registerId = QString::fromLatin1(s.utf8(cRegisterID));
            r.payTypeId = pool.get(s.utf8(cPayTypeID));
            r.fileId = fileId_;
            r.transDate = s.date(cTransDate);
            r.payType = pool.get(s.utf8(cPayType));
            r.memoId = pool.get(s.utf8(cMemoID));
            r.payeeId = pool.get(s.utf8(cPayeeID));
            if (auto n = s.optInteger(cCheckNo))
                r.checkNo = static_cast<int>(*n);
            r.payee = pool.get(s.utf8(cPayee));
            r.memo = pool.get(s.utf8(cMemo));
            r.amount = moneyAt(s, cAmount);
            r.expense = s.boolean(cExpense);
            r.balance = moneyAt(s, cBalance);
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
            running += moneyAt(ref, 9);
            whole.insert(QString::fromLatin1(ref.utf8(0)), running);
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
    // totals. An expense whose pay type row is missing counts nothing. The
    // amounts are summed per pay type first, so each pay type is looked up once.
    QString sql = QStringLiteral(
        "SELECT File.BeginBal + COALESCE((SELECT SUM(CASE WHEN Sums.Expense <> 1 THEN Sums.Amount "
        "WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' THEN 0 "
        "ELSE -Sums.Amount END) "
        "FROM (SELECT Expense, PayTypeID, SUM(Amount) AS Amount FROM Register "
        "WHERE FileID = ?1%1 GROUP BY Expense, PayTypeID) AS Sums "
        "LEFT OUTER JOIN Paytype ON (Paytype.PayTypeID = Sums.PayTypeID)), 0) "
        "FROM File WHERE File.FileID = ?1");
    sql = sql.arg(clearedOnly ? QStringLiteral(" AND ClearDate IS NOT NULL") : QString());
    Statement s = db_.prepare(sql);
    s.bind(1, fileId_);
    return s.step() ? moneyAt(s, 0) : Money();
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
