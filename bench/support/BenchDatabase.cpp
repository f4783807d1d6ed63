/*
 * Supplies the benchmarks with a register database of a requested size, generated once and kept in
 * the temporary folder between runs. Opening a size first looks for its folder; if there is none,
 * a new database is filled in a single transaction and moved into place, and either way it is then
 * opened and its user and file identifiers are read back. The random draws use a fixed seed, so
 * amounts, payees and gaps follow the same pattern wherever it is built. After changing how rows
 * are made, delete the old folders, or they will go on being used.
 */
#include "BenchDatabase.h"

#include "data/DataStore.h"
#include "data/Money.h"
#include "data/RecordId.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>

namespace {

QString makeRows(const Database& db, int n) {
    Transaction tx(db);
    const QString userId = NewRecordId();
    db.prepare(QStringLiteral("INSERT INTO user (UserID, User) VALUES (?1, 'Bench')"))
        .bind(1, userId)
        .exec();
    const QString fileId = NewRecordId();
    db.prepare(QStringLiteral("INSERT INTO file (FileID, FileName, FileDate, BeginBal, UserID) "
                              "VALUES (?1, 'Checking', '2015-01-01', 25000000, ?2)"))
        .bind(1, fileId)
        .bind(2, userId)
        .exec();
    // Has no WHERE because the new database is expected to hold just this user. The user is
    // inserted before the file that refers to it, so the link back can only be set now.
    db.prepare(QStringLiteral("UPDATE user SET FileID = ?1")).bind(1, fileId).exec();

    QStringList payTypes;
    // Pay types are read, not inserted, so opening a new database must already have provided some;
    // the draw below needs a non-empty list.
    Statement pt = db.prepare(QStringLiteral("SELECT PayTypeID, PayType FROM paytype"));
    QString voidId, checkId;
    while (pt.step()) {
        payTypes << pt.text(0);
        if (pt.text(1) == QLatin1String("Void"))
            voidId = pt.text(0);
        if (pt.text(1) == QLatin1String("Check"))
            checkId = pt.text(0);
    }
    // The prefix also forms the column names: "Payee" gives PayeeID and Payee. One prepared
    // statement is bound again for each row.
    auto makeNames = [&](const QString& table, const QString& prefix, int count, bool expense) {
        QStringList ids;
        Statement ins = db.prepare(u"INSERT INTO " + table + u" (" + prefix + u"ID, " + prefix +
                                   u", Expense) VALUES (?1, ?2, ?3)");
        for (int i = 0; i < count; ++i) {
            const QString id = NewRecordId();
            ins.bind(1, id).bind(2, prefix + u' ' + QString::number(i)).bind(3, expense).exec();
            ids << id;
        }
        return ids;
    };
    const QStringList expensePayees = makeNames(QStringLiteral("payee"), QStringLiteral("Payee"), 300, true);
    const QStringList incomePayees = makeNames(QStringLiteral("payee"), QStringLiteral("Payee"), 20, false);
    const QStringList memos = makeNames(QStringLiteral("memo"), QStringLiteral("Memo"), 100, true);

    // Adding, removing or reordering draws changes all rows that follow.
    QRandomGenerator rng(42);
    Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, ClearDate, PayTypeID, "
        "PayeeID, MemoID, Expense, Amount, Tag, Print) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)"));
    const QDate start(2015, 1, 1);
    int checkNo = 1000;
    for (int i = 0; i < n; ++i) {
        // Spreads the rows evenly over 3650 days in ascending order: with 1000 rows, row 1 falls
        // on day 3 and row 999 on day 3646.
        const QDate date = start.addDays(static_cast<qint64>(i) * 3650 / std::max(n, 1));
        const bool income = rng.bounded(10) == 0;
        const int kind = rng.bounded(20);
        QString payType = income ? QString() : payTypes[rng.bounded(payTypes.size())];
        // Makes about one expense in twenty a Void, on top of those drawn by chance.
        if (!income && kind == 0)
            payType = voidId;
        std::optional<int> number;
        // Only Check and Void rows use up a number, so numbers run on from 1000 without gaps.
        if (payType == checkId || payType == voidId)
            number = checkNo++;
        // About three rows in four are cleared, three days after their date, and a third have no
        // memo. Amounts run from 0.01 to 4,999.99.
        ins.bind(1, NewRecordId())
            .bind(2, fileId)
            .bind(3, date)
            .bind(4, number)
            .bind(5, rng.bounded(4) != 0 ? date.addDays(3) : QDate())
            .bindTextOrNull(6, payType)
            .bind(7, income ? incomePayees[rng.bounded(incomePayees.size())]
                            : expensePayees[rng.bounded(expensePayees.size())])
            .bindTextOrNull(8, rng.bounded(3) == 0 ? QString() : memos[rng.bounded(memos.size())])
            .bind(9, !income)
            .bind(10, Money::fromRaw(static_cast<qint64>(rng.bounded(1, 500000)) * 100))
            .bind(11, rng.bounded(10) == 0)
            .exec();
    }
    tx.commit();
    return fileId;
}

} // namespace

BenchDatabase BenchDatabase::open(int transactions) {
    BenchDatabase b;
    b.dir = QDir::tempPath() + QStringLiteral("/ledgerine-bench-%1").arg(transactions);
    if (!Database::exists(b.dir)) {
        // Made in a side folder and moved in whole, so an interrupted run never
        // leaves a half-filled database behind.
        const QString tmp = b.dir + QStringLiteral(".tmp");
        // Clears what an interrupted run left, which would otherwise be opened and filled a second
        // time.
        QDir(tmp).removeRecursively();
        {
            // The inner block closes the database before its folder is renamed.
            auto db = DataStore::open(tmp, QString::fromLatin1(Password));
            makeRows(*db, transactions);
        }
        QDir().rename(tmp, b.dir);
    }
    b.db = DataStore::open(b.dir, QString::fromLatin1(Password));
    Statement s = b.db->prepare(QStringLiteral("SELECT UserID, FileID FROM user"));
    if (s.step()) {
        b.userId = s.text(0);
        b.fileId = s.text(1);
    }
    return b;
}
