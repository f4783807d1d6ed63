/*
 * Opens a database in a temporary directory under a fixed password and fills it with fixture rows
 * through direct inserts. Each builder makes its own record id and returns it, so that a test can
 * pass it on: a user's id to addFile, a file's id to addRow. addRow ties the rest together,
 * turning the names in a Row into ids and adding payees and memos as needed.
 */
#include "TestDatabase.h"

#include "data/DataStore.h"
#include "data/RecordId.h"

TestDatabase::TestDatabase() {
    // dir_ is declared before db_, so the directory exists by now and is removed only after the
    // database has been closed.
    db_ = DataStore::open(dir_.path(), QString::fromLatin1(Password));
}

void TestDatabase::reopen() {
    // Closes the old connection first; assigning alone would open the second while the first was
    // still open.
    db_.reset();
    db_ = DataStore::open(dir_.path(), QString::fromLatin1(Password));
}

// The password goes into the column exactly as given; nothing is hashed here.
QString TestDatabase::addUser(const QString& name, const std::optional<QString>& password) {
    const QString id = NewRecordId();
    db_->prepare(QStringLiteral("INSERT INTO user (UserID, User, Password) VALUES (?1, ?2, ?3)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, password)
        .exec();
    return id;
}

QString TestDatabase::addFile(const QString& userId, const QString& name, Money beginBal,
                              QDate date) {
    const QString id = NewRecordId();
    db_->prepare(QStringLiteral("INSERT INTO file (FileID, FileName, FileDate, BeginBal, UserID) "
                                "VALUES (?1, ?2, ?3, ?4, ?5)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, date)
        .bind(4, beginBal)
        .bind(5, userId)
        .exec();
    return id;
}

QString TestDatabase::payTypeId(const QString& name) const {
    Statement s = db_->prepare(QStringLiteral("SELECT PayTypeID FROM paytype WHERE PayType = ?1"));
    s.bind(1, name);
    // An unknown name gives an empty string, not an error.
    return s.step() ? s.text(0) : QString();
}

// Inserts without looking for the name first, unlike payees and memos.
QString TestDatabase::addPayType(const QString& name, bool cleared) {
    const QString id = NewRecordId();
    db_->prepare(QStringLiteral("INSERT INTO paytype (PayTypeID, PayType, \"Default\", Cleared) "
                                "VALUES (?1, ?2, 0, ?3)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, cleared)
        .exec();
    return id;
}

QString TestDatabase::findOrAdd(const QString& table, const QString& column, const QString& name,
                                bool expense) {
    // Identifiers cannot be bound, so they are joined into the text: payee and Payee give "SELECT
    // PayeeID FROM payee WHERE Payee = ?1". Pass fixed names only; the value itself is bound.
    Statement s = db_->prepare(u"SELECT " + column + u"ID FROM " + table + u" WHERE " + column +
                               u" = ?1");
    s.bind(1, name);
    // The match is by name alone. A row found keeps its own Expense, and the expense argument
    // counts only for a new one.
    if (s.step())
        return s.text(0);
    const QString id = NewRecordId();
    db_->prepare(u"INSERT INTO " + table + u" (" + column + u"ID, " + column +
                 u", Expense) VALUES (?1, ?2, ?3)")
        .bind(1, id)
        .bind(2, name)
        .bind(3, expense)
        .exec();
    return id;
}

QString TestDatabase::addPayee(const QString& name, bool expense) {
    return findOrAdd(QStringLiteral("payee"), QStringLiteral("Payee"), name, expense);
}

QString TestDatabase::addMemo(const QString& name, bool expense) {
    return findOrAdd(QStringLiteral("memo"), QStringLiteral("Memo"), name, expense);
}

QString TestDatabase::addRow(const QString& fileId, const Row& row) {
    const QString id = NewRecordId();
    // The lookups and inserts for pay type, payee and memo run while the values are being bound,
    // so those rows exist before exec() adds the register row.
    db_->prepare(QStringLiteral(
                     "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, ClearDate, "
                     "PayTypeID, PayeeID, MemoID, Expense, Amount, Tag, Print) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0)"))
        .bind(1, id)
        .bind(2, fileId)
        .bind(3, row.date)
        .bind(4, row.checkNo)
        .bind(5, row.cleared)
        .bindTextOrNull(6, row.payType.isEmpty() ? QString() : payTypeId(row.payType))
        .bind(7, addPayee(row.payee, row.expense))
        .bindTextOrNull(8, row.memo.isEmpty() ? QString() : addMemo(row.memo, row.expense))
        .bind(9, row.expense)
        .bind(10, row.amount)
        .bind(11, row.tag)
        .exec();
    return id;
}

qint64 TestDatabase::count(const QString& table) const {
    Statement s = db_->prepare(u"SELECT count(*) FROM \"" + table + u'"');
    // The result needs no check for a missing row, as count(*) yields one even for an empty table.
    s.step();
    return s.integer(0);
}
