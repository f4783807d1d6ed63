#include "app/StartupSequence.h"

#include "data/Money.h"
#include "data/RecordId.h"
#include "engine/Database.h"

namespace StartupSequence {

QString userWithoutLogin(const Database& db) {
    Statement s = db.prepare(QStringLiteral("SELECT UserID, Password FROM \"user\" LIMIT 2"));
    if (!s.step())
        return {};
    const QString id = s.text(0);
    // An empty password counts as none, as the user dialog stores it.
    const bool noPassword = s.isNull(1) || s.text(1).isEmpty();
    if (s.step())
        return {};
    return noPassword ? id : QString();
}

QString userName(const Database& db, const QString& userId) {
    Statement s = db.prepare(QStringLiteral("SELECT \"User\" FROM \"user\" WHERE UserID = ?1"));
    s.bind(1, userId);
    return s.step() ? s.text(0) : QString();
}

FileChoice fileChoice(const Database& db, const QString& userId) {
    FileChoice c;
    Statement files = db.prepare(QStringLiteral(
        "SELECT FileID FROM file WHERE UserID = ?1 ORDER BY UserID, FileID LIMIT 1"));
    files.bind(1, userId);
    if (!files.step())
        return c;
    c.firstFileId = files.text(0);
    Statement remembered = db.prepare(QStringLiteral(
        "SELECT f.FileID FROM \"user\" u JOIN file f ON f.FileID = u.FileID AND f.UserID = u.UserID "
        "WHERE u.UserID = ?1"));
    remembered.bind(1, userId);
    if (remembered.step())
        c.rememberedFileId = remembered.text(0);
    return c;
}

QString fileName(const Database& db, const QString& fileId) {
    Statement s = db.prepare(QStringLiteral("SELECT FileName FROM file WHERE FileID = ?1"));
    s.bind(1, fileId);
    return s.step() ? s.text(0) : QString();
}

QString addUntitledFile(const Database& db, const QString& userId, const QDate& today) {
    const QString id = NewRecordId();
    db.prepare(QStringLiteral("INSERT INTO file (FileID, FileName, FileDate, BeginBal, UserID) "
                              "VALUES (?1, 'Untitled', ?2, ?3, ?4)"))
        .bind(1, id)
        .bind(2, today)
        .bind(3, Money())
        .bind(4, userId)
        .exec();
    return id;
}

void rememberFile(const Database& db, const QString& userId, const QString& fileId) {
    db.prepare(QStringLiteral("UPDATE \"user\" SET FileID = ?1 WHERE UserID = ?2"))
        .bind(1, fileId)
        .bind(2, userId)
        .exec();
}

} // namespace StartupSequence
