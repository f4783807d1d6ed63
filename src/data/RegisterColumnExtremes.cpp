#include "data/RegisterColumnExtremes.h"

#include "data/RegisterView.h"
#include "engine/Database.h"

#include <QStringList>
#include <QVariant>
#include <limits>

namespace {

// The distinct values of a column among the file's rows that match `where`
// (the leading columns of an index, bound as :k0, :k1...), found by seeking
// from one value to the next: a few searches a value, whatever the number of
// rows. A null comes last, looked for only in a column that may hold one (the
// engine does not search an index for a null in a NOT NULL column).
// visit(statement) is called with each value in column 0.
template <typename Visit>
void eachDistinct(const Database& db, const QString& fileId, const char* column, bool nullable,
                  const QString& where, const std::vector<QVariant>& keys, Visit visit) {
    const QString in = QStringLiteral("FROM register WHERE FileID = :FileID") + where;
    QString sql = QStringLiteral("WITH RECURSIVE v(x) AS (SELECT MIN(%1) %2 "
                                 "UNION ALL SELECT (SELECT MIN(%1) %2 AND %1 > v.x) FROM v "
                                 "WHERE v.x IS NOT NULL) "
                                 "SELECT x FROM v WHERE x IS NOT NULL");
    if (nullable)
        sql += QStringLiteral(" UNION ALL SELECT NULL WHERE EXISTS (SELECT 1 %2 AND %1 IS NULL)");
    Statement s = db.prepare(sql.arg(QLatin1String(column), in));
    s.bind(":FileID", fileId);
    for (size_t k = 0; k < keys.size(); ++k)
        s.bindVariant(QStringLiteral(":k%1").arg(k).toUtf8().constData(), keys[k]);
    while (s.step())
        visit(s);
}

QString payTypeName(const Database& db, const QVariant& id) {
    Statement s = db.prepare(QStringLiteral("SELECT PayType FROM PayType WHERE PayTypeID = ?1"));
    s.bindVariant(1, id);
    return s.step() ? s.text(0) : QString();
}

// A value the rows read as a whole number (an amount's ten-thousandths, a
// check number): the engine orders numbers before texts and blobs, and a
// row reads a fraction as the whole number towards zero, so the least and
// most of a column are the least and most the rows read, unless the most is
// not a number at all.
bool readsAsNumber(const Statement& s, int column) {
    const Statement::Storage st = s.storage(column);
    return st == Statement::Storage::Integer || st == Statement::Storage::Float ||
           st == Statement::Storage::Null;
}

void addCheckNumbers(std::vector<RegisterColumnExtremes::PayType>& to, const QString& name,
                     const Statement& s, int least) {
    for (int c : {least, least + 1})
        if (!s.isNull(c))
            to.push_back({name, static_cast<int>(s.integer(c))});
}

bool checkNumbersFit(const Statement& s, int least) {
    return readsAsNumber(s, least) && readsAsNumber(s, least + 1) &&
           (s.isNull(least) || (s.integer(least) >= std::numeric_limits<int>::min() &&
                                s.integer(least + 1) <= std::numeric_limits<int>::max()));
}

} // namespace

std::optional<RegisterColumnExtremes> RegisterColumnExtremes::read(const RegisterView& view) {
    if (view.allRowsRead())
        return std::nullopt;
    const Database& db = view.database();
    const QString& fileId = view.fileId();
    RegisterColumnExtremes e;
    const ReadTransaction reading(db);

    eachDistinct(db, fileId, "TransDate", true, QString(), {},
                 [&](const Statement& s) { e.transDates.push_back(s.date(0)); });

    // Clear dates and pay types by the totals index (FileID, Expense,
    // PayTypeID, ClearDate); the numbers of voided checks, few, by their rows.
    QStringList checks;
    std::vector<QVariant> checkIds;
    std::vector<QVariant> expenses;
    eachDistinct(db, fileId, "Expense", false, QString(), {},
                 [&](const Statement& s) { expenses.push_back(s.value(0)); });
    for (const QVariant& expense : expenses) {
        std::vector<QVariant> payTypes;
        eachDistinct(db, fileId, "PayTypeID", true, QStringLiteral(" AND Expense = :k0"), {expense},
                     [&](const Statement& s) { payTypes.push_back(s.value(0)); });
        for (const QVariant& payType : payTypes) {
            const QString name = payTypeName(db, payType);
            const QString group = QStringLiteral(" AND Expense = :k0 AND PayTypeID IS :k1");
            if (name == u"Check") {
                checks << QStringLiteral(":c%1").arg(checkIds.size());
                checkIds.push_back(payType);
            } else if (name == u"Void") {
                Statement s = db.prepare(
                    QStringLiteral("SELECT MIN(CheckNo), MAX(CheckNo), TOTAL(CheckNo IS NULL) "
                                   "FROM register WHERE FileID = :FileID") +
                    group);
                s.bind(":FileID", fileId).bindVariant(":k0", expense).bindVariant(":k1", payType);
                if (!s.step() || !checkNumbersFit(s, 0))
                    return std::nullopt;
                addCheckNumbers(e.payTypes, name, s, 0);
                if (s.real(2) > 0)
                    e.payTypes.push_back({name, std::nullopt});
            } else {
                e.payTypes.push_back({name, std::nullopt});
            }
            eachDistinct(db, fileId, "ClearDate", true, group, {expense, payType},
                         [&](const Statement& s) { e.clearDates.push_back(s.date(0)); });
        }
    }

    // Amounts and check numbers lie in no index the file's rows lead: one
    // pass over the table, which a search by file would visit row by row. The
    // check pay types are bound as a list: a subquery there would run for
    // each row. A check without a number shows nothing, never the widest.
    Statement scan = db.prepare(QStringLiteral("SELECT MIN(Amount), MAX(Amount), "
                                               "MIN(CASE WHEN PayTypeID IN (%1) THEN CheckNo END), "
                                               "MAX(CASE WHEN PayTypeID IN (%1) THEN CheckNo END) "
                                               "FROM register NOT INDEXED WHERE FileID = :FileID")
                                    .arg(checks.join(u',')));
    scan.bind(":FileID", fileId);
    for (size_t i = 0; i < checkIds.size(); ++i)
        scan.bindVariant(checks[qsizetype(i)].toUtf8().constData(), checkIds[i]);
    if (!scan.step() || !readsAsNumber(scan, 1) || !checkNumbersFit(scan, 2))
        return std::nullopt;
    if (!scan.isNull(0)) {
        e.leastAmount = moneyAt(scan, 0);
        e.mostAmount = moneyAt(scan, 1);
    }
    addCheckNumbers(e.payTypes, QStringLiteral("Check"), scan, 2);

    for (int i = 0; i < view.rowCount(); ++i) {
        const Money b = view.balance(i);
        if (!e.leastBalance || b < *e.leastBalance)
            e.leastBalance = b;
        if (!e.mostBalance || b > *e.mostBalance)
            e.mostBalance = b;
    }
    return e;
}
