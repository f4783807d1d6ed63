/*
 * Links statement identifiers to the register rows they became, separately for each register file,
 * so that a later import can look up what was already posted.
 */
#include "transfer/FitidStore.h"

#include "data/Schema.h"
#include "engine/Database.h"

FitidStore::FitidStore(const Database& db) : db_(db) {}

QHash<QString, QString> FitidStore::postedIn(const QString& fileId) const {
    // The join leaves out links whose register row is gone or now belongs to another file, so
    // stale links still in the table are not returned.
    Statement s = db_.prepare(u"SELECT i.FitID, i.RegisterID FROM " + Schema::ImportIdTable +
                              u" i JOIN register r ON r.RegisterID = i.RegisterID "
                              u"AND r.FileID = i.FileID WHERE i.FileID = ?1");
    s.bind(1, fileId);
    QHash<QString, QString> ids;
    while (s.step())
        ids.insert(s.text(0), s.text(1));
    return ids;
}

void FitidStore::remember(const QString& fileId,
                          const QList<QPair<QString, QString>>& posted) const {
    // An empty posting skips the cleanup too; stale links then stay until a posting that has
    // identifiers.
    if (posted.isEmpty())
        return;
    // One transaction covers both steps, so stale links go and new ones arrive together at the
    // commit.
    Transaction tx(db_);
    db_.prepare(u"DELETE FROM " + Schema::ImportIdTable +
                u" WHERE FileID = ?1 AND NOT EXISTS (SELECT 1 FROM register r "
                u"WHERE r.RegisterID = " + Schema::ImportIdTable +
                u".RegisterID AND r.FileID = ?1)")
        .bind(1, fileId)
        .exec();
    Statement insert = db_.prepare(u"INSERT OR REPLACE INTO " + Schema::ImportIdTable +
                                   u" (FileID, FitID, RegisterID) VALUES (?1, ?2, ?3)");
    for (const auto& [fitid, registerId] : posted) {
        insert.bind(1, fileId).bind(2, fitid).bind(3, registerId).exec();
    }
    tx.commit();
}
