/*
 * Looks up a user's or a file's name by id and notes a user's file, each with one statement whose
 * ids are bound as parameters.
 */
#include "app/StartupSequence.h"

#include "engine/Database.h"

namespace StartupSequence {

QString userName(const Database& db, const QString& userId) {
    Statement s = db.prepare(QStringLiteral("SELECT \"User\" FROM \"user\" WHERE UserID = ?1"));
    s.bind(1, userId);
    // An id without a row gives an empty string, not an error.
    return s.step() ? s.text(0) : QString();
}

QString fileName(const Database& db, const QString& fileId) {
    Statement s = db.prepare(QStringLiteral("SELECT FileName FROM file WHERE FileID = ?1"));
    s.bind(1, fileId);
    return s.step() ? s.text(0) : QString();
}

void rememberFile(const Database& db, const QString& userId, const QString& fileId) {
    db.prepare(QStringLiteral("UPDATE \"user\" SET FileID = ?1 WHERE UserID = ?2"))
        .bind(1, fileId)
        .bind(2, userId)
        .exec();
}

} // namespace StartupSequence
