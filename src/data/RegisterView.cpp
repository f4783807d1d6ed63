#include "data/RegisterView.h"

#include "data/ByteKeyTable.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "platform/RegionalText.h"

#include <algorithm>

namespace {

enum Column {
    cRegisterID, cPayTypeID, cFileID, cTransDate, cPayType, cMemoID, cPayeeID, cCheckNo, cPayee,
    cMemo, cAmount, cExpense, cClearDate, cTag, cPrint
};

// For rows read without some of their names: each statement finds one name
// by its identifier, for a table the query does not join.
struct NameLookups {
    std::optional<Statement> payType;
    std::optional<Statement> payee;
    std::optional<Statement> memo;

    NameLookups(const Database& db, int joined) {
        if (!(joined & RegisterQuery::PayTypeNames))
            payType.emplace(db.prepareCached(
                QStringLiteral("SELECT PayType FROM PayType WHERE PayTypeID = ?1")));
        if (!(joined & RegisterQuery::PayeeNames))
            payee.emplace(
                db.prepareCached(QStringLiteral("SELECT Payee FROM Payee WHERE PayeeID = ?1")));
        if (!(joined & RegisterQuery::MemoNames))
            memo.emplace(db.prepareCached(QStringLiteral("SELECT Memo FROM Memo WHERE MemoID = ?1")));
    }
};

const NamePool::Entry& nameOf(NamePool& pool, const Statement& s, int idColumn, int nameColumn,
                              std::optional<Statement>& lookup) {
    return lookup ? pool.lookUp(s, idColumn, *lookup) : pool.get(s, idColumn, nameColumn);
}

// Whether the stored value equals 0 as the engine compares it: a text never
// does, whatever it reads as a number.
bool isZero(const Statement& s, int column, qint64 asInteger) {
    if (asInteger != 0)
        return false;
    switch (s.storage(column)) {
    case Statement::Storage::Integer: return true;
    case Statement::Storage::Float: return s.real(column) == 0.0;
    default: return false;
    }
}

// Whether the stored value equals 1 as the engine compares it.
bool isOne(const Statement& s, int column, qint64 asInteger) {
    switch (s.storage(column)) {
    case Statement::Storage::Integer: return asInteger == 1;
    case Statement::Storage::Float: return s.real(column) == 1.0;
    default: return false;
    }
}

// A row's part of the balance: its amount for income (an Expense of 0), else
// the amount taken off, or nothing for an expense of the pay type "Void".
Money balanceOf(const Statement& s, qint64 expense, Money amount, const NamePool::Entry& payType) {
    if (isZero(s, cExpense, expense))
        return amount;
    return payType.named && payType.nameBytes == "Void" ? Money() : -amount;
}

void bindAll(Statement& s, const QString& fileId, const QVector<RegisterQuery::Condition>& filter) {
    s.bind(":FileID", fileId);
    for (const RegisterQuery::Condition& c : filter)
        for (const auto& [name, value] : c.params)
            s.bindVariant(name.toUtf8().constData(), value);
}

// Rows kept from the last opening often hold the very strings a row needs:
// copying a string costs an atomic count up and one down, comparing the two
// pointers nothing.
void assignShared(QString& to, const QString& from) {
    if (!to.isSharedWith(from))
        to = from;
}

struct Pools {
    NamePool& payTypes;
    NamePool& payees;
    NamePool& memos;
};

// What the totals need to know of a row besides its balance.
struct RowFacts {
    bool income;
    bool expenseIsOne;
    bool payTypeNamed;
    bool clearDateNull;
};

// The statement's current row (the columns of RegisterQuery::sql()) into r,
// with its own part of the balance as its balance.
RowFacts fillRow(RegisterRow& r, const Statement& s, const QString& fileId, Pools pools,
                 NameLookups& lookups) {
    const QByteArrayView id = s.utf8(cRegisterID);
    if (r.registerId != QLatin1StringView(id))
        r.registerId = QString::fromLatin1(id);
    const NamePool::Entry& payType =
        nameOf(pools.payTypes, s, cPayTypeID, cPayType, lookups.payType);
    assignShared(r.payTypeId, payType.id);
    assignShared(r.payType, payType.name);
    assignShared(r.fileId, fileId);
    r.transDate = s.date(cTransDate);
    const NamePool::Entry& memo = nameOf(pools.memos, s, cMemoID, cMemo, lookups.memo);
    assignShared(r.memoId, memo.id);
    assignShared(r.memo, memo.name);
    const NamePool::Entry& payee = nameOf(pools.payees, s, cPayeeID, cPayee, lookups.payee);
    assignShared(r.payeeId, payee.id);
    assignShared(r.payee, payee.name);
    const std::optional<qint64> checkNo = s.optInteger(cCheckNo);
    r.checkNo = checkNo ? std::optional<int>(static_cast<int>(*checkNo)) : std::nullopt;
    r.amount = moneyAt(s, cAmount);
    const qint64 expense = s.integer(cExpense);
    r.expense = expense != 0;
    r.balance = balanceOf(s, expense, r.amount, payType);
    bool clearDateNull = false;
    r.clearDate = s.date(cClearDate, clearDateNull);
    r.tag = s.boolean(cTag);
    r.print = s.boolean(cPrint);
    return {isZero(s, cExpense, expense), isOne(s, cExpense, expense), payType.named,
            clearDateNull};
}

} // namespace

// The totals count an expense without a pay type row as nothing, and take any
// Expense other than 1 as income; the balance column takes only an Expense of
// 0 as income. They differ only on such rows (a text or a fraction reads as
// the whole number 0 or 1 but is neither). A view without them can sum its own
// balances.
void RegisterView::RowTotals::add(bool income, bool expenseIsOne, bool payTypeNamed,
                                   bool clearDateNull, Money balance) {
    if (!income && !(expenseIsOne && payTypeNamed))
        exact = false;
    all += balance;
    if (!clearDateNull)
        cleared += balance;
}

RegisterView::RegisterView(const Database& db, Regional regional, QObject* parent)
    : QObject(parent), db_(db), regional_(std::move(regional)) {}

std::optional<Money> RegisterView::readBeginBal() const {
    Statement s = db_.prepare(QStringLiteral("SELECT BeginBal FROM file WHERE FileID = ?1"));
    s.bind(1, fileId_);
    if (!s.step())
        return std::nullopt;
    return moneyAt(s, 0);
}

// A first opening makes room for the whole file at once: growing row by row
// would copy the rows and touch twice their memory, on the way to the first
// window.
size_t RegisterView::fileRowCount() const {
    Statement s = db_.prepare(QStringLiteral("SELECT count(*) FROM register WHERE FileID = ?1"));
    s.bind(1, fileId_);
    return s.step() ? static_cast<size_t>(s.integer(0)) : 0;
}

size_t RegisterView::tableRowCount(const char* table) const {
    Statement s = db_.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return s.step() ? static_cast<size_t>(s.integer(0)) : 0;
}

// Looking a name up on its own costs about what joining it to four rows does,
// so a name table is joined where its names serve fewer than four rows each:
// as the last opening found, or at the first as the size of the table says.
int RegisterView::namesToJoin(size_t fileRows) const {
    const struct {
        const NamePool& pool;
        const char* table;
        RegisterQuery::NameTable flag;
    } tables[] = {{payTypes_, "PayType", RegisterQuery::PayTypeNames},
                  {payees_, "Payee", RegisterQuery::PayeeNames},
                  {memos_, "Memo", RegisterQuery::MemoNames}};
    int joined = 0;
    for (const auto& t : tables) {
        const size_t names = namesMeasured_ ? t.pool.size() : tableRowCount(t.table);
        const size_t rows = namesMeasured_ ? lastRowCount_ : fileRows;
        if (names * 4 > rows)
            joined |= t.flag;
    }
    return joined;
}

void RegisterView::open() {
    emit aboutToOpen();
    open_ = false;
    blocks_.clear();
    balances_.clear();
    allRead_ = true;
    try {
        // A file without its file row shows no rows, whatever rows name it.
        const std::optional<Money> beginBal = readBeginBal();
        if (onDemand_ && beginBal && !query_.isFiltered()) {
            // Rows that a command read in full are not kept for the next
            // such command: on demand, the view stays a few megabytes.
            std::vector<RegisterRow>().swap(rows_);
            beginBal_ = *beginBal;
            readBalances();
        } else {
            readRows(beginBal.has_value(), std::nullopt);
        }
        open_ = true;
        ComputeBalances(beginBal.value_or(Money()));
    } catch (...) {
        rows_.clear();
        balances_.clear();
        blocks_.clear();
        allRead_ = true;
        namesMeasured_ = false;
        emit opened();
        throw;
    }
    emit opened();
}

// The rows of the last opening are written over in place: a refresh mostly
// finds the same transactions in the same places, and keeps their identifier
// strings instead of making and freeing them all again.
void RegisterView::readRows(bool haveFileRow, std::optional<size_t> knownCount) {
    const size_t fileRows = knownCount ? *knownCount
                            : haveFileRow && (rows_.capacity() == 0 || !namesMeasured_)
                                ? fileRowCount()
                                : 0;
    if (rows_.capacity() == 0)
        rows_.reserve(fileRows);
    const int joined = namesToJoin(fileRows);
    Statement s = db_.prepare(query_.sql(joined));
    bindAll(s, fileId_, query_.filter());
    NameLookups lookups(db_, joined);
    RowTotals totals;
    payTypes_.restart();
    payees_.restart();
    memos_.restart();
    size_t count = 0;
    while (haveFileRow && s.step()) {
        if (count == rows_.size())
            rows_.emplace_back();
        const RowFacts facts =
            fillRow(rows_[count++], s, fileId_, {payTypes_, payees_, memos_}, lookups);
        totals.add(facts.income, facts.expenseIsOne, facts.payTypeNamed, facts.clearDateNull,
                   rows_[count - 1].balance);
    }
    rows_.resize(count);
    lastRowCount_ = count;
    namesMeasured_ = true;
    rowTotals_ = totals;
}

// One narrow pass in the view's order: each row's identifier, rowid and
// running balance. The rest of a row is read when it is shown.
void RegisterView::readBalances() {
    allRead_ = false;
    // The totals come from the table: the rows are not there to sum.
    rowTotals_.exact = false;
    shownPayTypes_.restart();
    shownPayees_.restart();
    shownMemos_.restart();
    eachReferenceBalance([this](QByteArrayView id, qint64 rowid, Money balance) {
        balances_.add(id, rowid, balance);
    });
    blocks_.resize((balances_.size() + kBlockRows - 1) / kBlockRows);
}

int RegisterView::rowCount() const {
    return static_cast<int>(allRead_ ? rows_.size() : balances_.size());
}

const RegisterRow& RegisterView::row(int i) const {
    const size_t at = static_cast<size_t>(i);
    if (allRead_)
        return rows_[at];
    std::vector<RegisterRow>& block = blocks_[at / kBlockRows];
    if (block.empty())
        fetchBlock(at / kBlockRows);
    return block[at % kBlockRows];
}

// Each row is found by its rowid, and by its identifier should another
// program have rebuilt the table since the opening. A row no longer in the
// file (another program took it away), or one that cannot be read, keeps its
// identifier and balance.
void RegisterView::fetchBlock(size_t b) const {
    static const QString byRowid = RegisterQuery::rowSql(QLatin1String("rowid"));
    static const QString byId = RegisterQuery::rowSql(QLatin1String("RegisterID"));
    const size_t first = b * kBlockRows;
    std::vector<RegisterRow>& block = blocks_[b];
    block.resize(std::min(kBlockRows, balances_.size() - first));
    try {
        const ReadTransaction reading(db_);
        Statement atRowid = db_.prepareCached(byRowid);
        std::optional<Statement> atId;
        NameLookups joined(db_, RegisterQuery::AllNames);
        for (size_t i = 0; i < block.size(); ++i) {
            const QByteArrayView id = balances_.id(first + i);
            atRowid.reset();
            atRowid.bind(":Key", balances_.rowid(first + i)).bind(":FileID", fileId_);
            Statement* found = &atRowid;
            if (!atRowid.step() || atRowid.utf8(cRegisterID) != id) {
                if (!atId)
                    atId.emplace(db_.prepareCached(byId));
                atId->reset();
                atId->bind(":Key", QString::fromLatin1(id)).bind(":FileID", fileId_);
                found = atId->step() ? &*atId : nullptr;
            }
            if (found)
                fillRow(block[i], *found, fileId_, {shownPayTypes_, shownPayees_, shownMemos_},
                        joined);
            else
                block[i].registerId = QString::fromLatin1(id);
        }
    } catch (const EngineError&) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i].registerId = QString::fromLatin1(balances_.id(first + i));
    }
    for (size_t i = 0; i < block.size(); ++i)
        block[i].balance = balances_.balance(first + i);
}

const std::vector<RegisterRow>& RegisterView::rows() const {
    // Reading fills the row cache the view owns; no view is ever made const.
    if (!allRead_)
        const_cast<RegisterView*>(this)->readAllRows();
    return rows_;
}

// The rows of an opening on demand, all read in one pass as an opening that
// is not on demand would, with the balances that opening gave them. Should
// the file have changed under another program since, each shown row is taken
// from that pass by its identifier, so that the rows stay those the grid
// shows; one the pass did not find keeps its identifier and balance.
void RegisterView::readAllRows() {
    bool same = false;
    try {
        readRows(true, balances_.size());
        same = rows_.size() == balances_.size();
        for (size_t i = 0; same && i < rows_.size(); ++i) {
            same = rows_[i].registerId == QLatin1StringView(balances_.id(i));
            rows_[i].balance = balances_.balance(i);
        }
    } catch (const EngineError&) {
    }
    if (!same) {
        ByteKeyTable<size_t> read(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) {
            const QByteArray id = rows_[i].registerId.toLatin1();
            if (!read.find(id))
                read.insert(id, i);
        }
        std::vector<RegisterRow> shown(balances_.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            if (const size_t* at = read.find(balances_.id(i)))
                shown[i] = rows_[*at];
            else
                shown[i].registerId = QString::fromLatin1(balances_.id(i));
            shown[i].balance = balances_.balance(i);
        }
        rows_.swap(shown);
    }
    allRead_ = true;
}

void RegisterView::close() {
    emit aboutToOpen();
    rows_.clear();
    balances_.clear();
    blocks_.clear();
    allRead_ = true;
    open_ = false;
    emit opened();
}

void RegisterView::ComputeBalances(Money beginBal) {
    beginBal_ = beginBal;
    if (!allRead_) {
        // The narrow pass gave every row its balance.
    } else if (query_.isFiltered()) {
        // Each shown row keeps its balance in the whole register: the whole
        // register is run through once and each shown row picks up its sum.
        if (!balancesInOrder())
            balancesById();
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

// Runs through the whole register in the view's order, handing each row's
// identifier, its rowid and its balance (the beginning balance included) to
// visit.
template <typename Visit> void RegisterView::eachReferenceBalance(Visit visit) {
    Statement ref = db_.prepare(query_.referenceSql());
    ref.bind(":FileID", fileId_);
    Money running;
    while (ref.step()) {
        running += moneyAt(ref, 2);
        visit(ref.utf8(0), ref.integer(1), running + beginBal_);
    }
}

// The reference pass has the view's order with the same last key, so the shown
// rows come in it in their own order: each is met by walking both together.
// False when a shown row was not met so (the orders disagreed).
bool RegisterView::balancesInOrder() {
    size_t next = 0;
    eachReferenceBalance([&](QByteArrayView id, qint64, Money balance) {
        if (next < rows_.size() && rows_[next].registerId == QLatin1StringView(id))
            rows_[next++].balance = balance;
    });
    return next == rows_.size();
}

void RegisterView::balancesById() {
    ByteKeyTable<RegisterRow*> shown(rows_.size());
    for (RegisterRow& r : rows_) {
        const QByteArray id = r.registerId.toLatin1();
        if (!shown.find(id))
            shown.insert(id, &r);
    }
    eachReferenceBalance([&](QByteArrayView id, qint64, Money balance) {
        if (RegisterRow* const* r = shown.find(id))
            (*r)->balance = balance;
    });
}

int RegisterView::indexOf(const QString& registerId) const {
    if (!allRead_) {
        // Identifiers are kept as the bytes the engine gave: one that is not
        // Latin-1 is none of them.
        for (QChar c : registerId)
            if (c.unicode() > 0xff)
                return -1;
        return balances_.find(registerId.toLatin1());
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].registerId == registerId)
            return static_cast<int>(i);
    return -1;
}

RegisterView::Totals RegisterView::totals() const {
    // Read from the table, not the view, so that a filter never changes the
    // totals. An expense whose pay type row is missing counts nothing. The
    // amounts are summed per pay type first, so each pay type is looked up once,
    // and both totals come from the one pass over the file's rows.
    static const QString sql = QStringLiteral(
        "SELECT File.BeginBal + COALESCE(SUM(CASE WHEN Sums.Expense <> 1 THEN Sums.Amount "
        "WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' THEN 0 "
        "ELSE -Sums.Amount END), 0), "
        "File.BeginBal + COALESCE(SUM(CASE WHEN Sums.Expense <> 1 THEN Sums.Cleared "
        "WHEN Paytype.PayTypeID IS NULL OR Paytype.PayType = 'Void' THEN 0 "
        "ELSE -Sums.Cleared END), 0) "
        "FROM File LEFT OUTER JOIN (SELECT Expense, PayTypeID, SUM(Amount) AS Amount, "
        "SUM(CASE WHEN ClearDate IS NOT NULL THEN Amount END) AS Cleared FROM Register "
        "WHERE FileID = ?1 GROUP BY Expense, PayTypeID) AS Sums "
        "LEFT OUTER JOIN Paytype ON (Paytype.PayTypeID = Sums.PayTypeID) "
        "WHERE File.FileID = ?1");
    Statement s = db_.prepare(sql);
    s.bind(1, fileId_);
    if (!s.step())
        return {};
    return {moneyAt(s, 0), moneyAt(s, 1)};
}

void RegisterView::showTotals(const Totals& t, int sections) {
    if (sections & ActualSection) {
        actual_ = t.actual;
        footer_[1] = QStringLiteral("Actual ") + RegionalText::formatCurrency(actual_, regional_);
    }
    if (sections & BankSection) {
        bank_ = t.bank;
        footer_[2] = QStringLiteral("Bank ") + RegionalText::formatCurrency(bank_, regional_);
    }
    emit footerChanged();
}

// The totals before a re-opening: the view is re-opened also when they fail
// (the error is passed on afterwards).
RegisterView::Totals RegisterView::totalsBeforeOpen() {
    try {
        return totals();
    } catch (...) {
        open();
        throw;
    }
}

Money RegisterView::UpdateActualTotal() {
    showTotals(totalsBeforeOpen(), ActualSection);
    open();
    return actual_;
}

Money RegisterView::UpdateBankTotal() {
    showTotals(totals(), BankSection);
    return bank_;
}

void RegisterView::UpdateTotals() {
    beginBal_ = readBeginBal().value_or(Money());
    footer_[0] = QStringLiteral("Beginning ") + RegionalText::formatCurrency(beginBal_, regional_);
    showTotals(totals(), ActualSection | BankSection);
}

void RegisterView::RefreshRegister() {
    if (query_.isFiltered()) {
        // As UpdateActualTotal() then UpdateBankTotal(), with one pass for both.
        const Totals t = totalsBeforeOpen();
        showTotals(t, ActualSection);
        open();
        showTotals(t, BankSection);
        return;
    }
    // The unfiltered view holds every row of the file: when each row counts
    // the same in the balance as in the totals, the totals are its sums and
    // need no second pass over the table.
    open();
    showTotals(rowTotals_.exact ? Totals{beginBal_ + rowTotals_.all, beginBal_ + rowTotals_.cleared}
                                : totals(),
               ActualSection | BankSection);
}

void RegisterView::ApplySortOrder(const QString& setting) {
    const QString orderBy = RegisterQuery::orderByFromSetting(setting);
    if (orderBy.isEmpty())
        return;
    query_.setOrderByLine(orderBy);
    open();
}
