/*
 * Stores register files with their balances, and keeps the state of the file list window on top of
 * that. FileStore runs the SQL and holds no data of its own, while FileList caches one user's rows
 * and totals and reloads them after an edit, a deletion or an addition. Balances are derived:
 * refreshBalances() computes them from the transactions and writes them back, so a stored balance
 * is only as recent as the last refresh.
 */
#include "users/FileStore.h"

#include "data/RecordId.h"
#include "users/BankDetails.h"
#include "engine/Database.h"

namespace {

// readFile() takes the columns by position, so the two must change together. addFile() sets no
// Balance, and COALESCE lets a null one read as 0.
const QString kFileColumns = QStringLiteral(
    "SELECT FileID, UserID, FileName, FileDate, BeginBal, COALESCE(Balance, 0) FROM \"file\"");

FileRecord readFile(const Statement& s) {
    return FileRecord{s.text(0), s.text(1), s.text(2), s.date(3), moneyAt(s, 4), moneyAt(s, 5)};
}

} // namespace

FileEntry FileEntry::untitled(const QDate& today) {
    return FileEntry{FileText::Untitled, today, Money()};
}

// Works on a copy. In the result beginBal always holds a value, which is why addFile() and
// updateFile() dereference it without a test.
FileEntry FileEntry::completed(const QDate& today) const {
    FileEntry e = *this;
    if (e.fileName.trimmed().isEmpty())
        e.fileName = FileText::Untitled;
    if (!e.fileDate.isValid())
        e.fileDate = today;
    if (!e.beginBal)
        e.beginBal = Money();
    return e;
}

std::vector<FileRecord> FileStore::files(const QString& userId) const {
    Statement s = db_.prepare(kFileColumns + u" WHERE UserID = ?1 ORDER BY UserID, FileID");
    s.bind(1, userId);
    std::vector<FileRecord> result;
    while (s.step())
        result.push_back(readFile(s));
    return result;
}

std::optional<FileRecord> FileStore::file(const QString& fileId) const {
    Statement s = db_.prepare(kFileColumns + u" WHERE FileID = ?1");
    s.bind(1, fileId);
    if (!s.step())
        return std::nullopt;
    return readFile(s);
}

QString FileStore::addFile(const QString& userId, const FileEntry& entry,
                           const QDate& today) const {
    const FileEntry e = entry.completed(today);
    const QString id = NewRecordId();
    db_.prepare(
           QStringLiteral("INSERT INTO \"file\" (FileID, FileName, FileDate, BeginBal, UserID) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)"))
        .bind(1, id)
        .bind(2, e.fileName)
        .bind(3, e.fileDate)
        .bind(4, *e.beginBal)
        .bind(5, userId)
        .exec();
    return id;
}

// The stored Balance is not touched, so a new beginning balance shows there only after
// refreshBalances(). An unknown identifier matches no row and changes nothing.
void FileStore::updateFile(const QString& fileId, const FileEntry& entry,
                           const QDate& today) const {
    const FileEntry e = entry.completed(today);
    db_.prepare(QStringLiteral("UPDATE \"file\" SET FileName = ?1, FileDate = ?2, BeginBal = ?3 "
                               "WHERE FileID = ?4"))
        .bind(1, e.fileName)
        .bind(2, e.fileDate)
        .bind(3, *e.beginBal)
        .bind(4, fileId)
        .exec();
}

void FileStore::deleteFile(const QString& fileId) const {
    // The commit is reached only when every delete succeeded, and the file row goes last, after
    // the rows that refer to it. UserStore::deleteUser() calls this inside a transaction of its
    // own, so transactions have to nest.
    Transaction t(db_);
    db_.prepare(QStringLiteral("DELETE FROM register WHERE register.FileID = ?1"))
        .bind(1, fileId)
        .exec();
    db_.prepare(QStringLiteral("DELETE FROM due WHERE due.FileID = ?1")).bind(1, fileId).exec();
    db_.prepare(QStringLiteral("DELETE FROM reoccur WHERE reoccur.FileID = ?1"))
        .bind(1, fileId)
        .exec();
    BankDetailsStore(db_).remove(fileId);
    db_.prepare(QStringLiteral("DELETE FROM \"file\" WHERE FileID = ?1")).bind(1, fileId).exec();
    t.commit();
}

// From a beginning balance of 100, an expense of 30, an income of 50 and a "Void" expense of 20,
// the result is 100 - 30 + 50 = 120. SUM over no rows is null, so the outer COALESCE gives a file
// without transactions its beginning balance.
Money FileStore::computeBalance(const QString& fileId) const {
    // Incomes carry no pay type, hence the outer join. The amounts are summed
    // per expense flag and pay type first, in the order of the totals index,
    // so each pay type is looked up once instead of once per row.
    Statement s = db_.prepare(QStringLiteral(
        "SELECT f.BeginBal + COALESCE((SELECT SUM(CASE WHEN r.Expense <> 0 THEN -r.Amount "
        "ELSE r.Amount END) FROM (SELECT Expense, PayTypeID, SUM(Amount) AS Amount "
        "FROM register WHERE FileID = f.FileID GROUP BY Expense, PayTypeID) r "
        "LEFT OUTER JOIN paytype p ON p.PayTypeID = r.PayTypeID WHERE r.Amount IS NOT NULL "
        "AND (p.PayType IS NULL OR p.PayType <> 'Void')), 0) "
        "FROM \"file\" f WHERE f.FileID = ?1"));
    s.bind(1, fileId);
    // An unknown file yields zero rather than an error.
    return s.step() ? moneyAt(s, 0) : Money();
}

FileTotals FileStore::refreshBalances(const QString& userId) const {
    FileTotals totals;
    Transaction t(db_);
    Statement update =
        db_.prepare(QStringLiteral("UPDATE \"file\" SET Balance = ?1 WHERE FileID = ?2"));
    // files() returns a finished list, so no read is open on the table while its rows are updated.
    // The balance in each record is the old one; the totals use the value just computed.
    for (const FileRecord& f : files(userId)) {
        const Money balance = computeBalance(f.fileId);
        update.bind(1, balance).bind(2, f.fileId).exec();
        // The statement is prepared once and must be reset before it can take the next file's
        // values.
        update.reset();
        totals.beginBal += f.beginBal;
        totals.balance += balance;
    }
    t.commit();
    return totals;
}

FileList::FileList(const Database& db, QString userId, QString openFileId)
    : store_(db), userId_(std::move(userId)), openFileId_(std::move(openFileId)) {
    reload();
}

// The refresh has to come first, since files() reads the balances it stores; the other way round
// the list would show the previous ones.
void FileList::reload() {
    totals_ = store_.refreshBalances(userId_);
    files_ = store_.files(userId_);
}

int FileList::indexOf(const QString& fileId) const {
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].fileId == fileId)
            return static_cast<int>(i);
    return -1;
}

void FileList::edit(const QString& fileId, const FileEntry& entry) {
    store_.updateFile(fileId, entry);
    reload();
}

void FileList::remove(const QString& fileId) {
    try {
        store_.deleteFile(fileId);
    } catch (...) {
        reload();
        throw;
    }
    reload();
}

QString FileList::addFromDialog(const std::optional<FileEntry>& entry) {
    const QDate today = QDate::currentDate();
    const QString id = store_.addFile(userId_, entry.value_or(FileEntry::untitled(today)), today);
    // The new file counts as the open one from here on, so a later cancel() finds it and asks for
    // no change.
    openFileId_ = id;
    reload();
    return id;
}

// An empty result tells the main window to keep its file. The list is read again first, because
// both decisions depend on which files still exist.
std::optional<QString> FileList::cancel() {
    files_ = store_.files(userId_);
    if (files_.empty())
        return addFromDialog(std::nullopt);
    if (!openFileId_.isEmpty() && indexOf(openFileId_) >= 0)
        return std::nullopt;
    // The list is ordered by identifier, so this is the file with the lowest one.
    openFileId_ = files_.front().fileId;
    return openFileId_;
}
