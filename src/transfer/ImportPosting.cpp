#include "transfer/ImportPosting.h"

#include "engine/EngineError.h"
#include "transfer/FitidStore.h"

namespace ImportPosting {

ImportPostResult post(const Database& db, const Regional& regional, const QString& fileId,
                      const StagingTable& table, const QList<int>& rows, ImportKind kind,
                      const ImportPoster::Progress& progress, bool keepIds) {
    // Each row is made as it is posted: a large statement is not copied.
    // Export files have their own columns and posting. Of the identifiers
    // written, only those the caller keeps and those of rows with a statement
    // identifier are held.
    QStringList kept;
    QList<QPair<QString, QString>> ids;
    ImportPostResult result = ImportPoster(db, regional).postEach(
        fileId, rows.size(), [&](qsizetype i, QStringList& cells) { table.rowInto(rows[i], cells); },
        kind == ImportKind::Lr3, progress, [&](qsizetype at, const QString& id) {
            if (keepIds)
                kept << id;
            const QString fitid = table.transactionId(rows[at]);
            if (!fitid.isEmpty())
                ids.append({fitid, id});
        });
    // The rows written stay only once the posting commits.
    if (result.posted == 0)
        ids.clear();
    else
        result.registerIds = kept;
    try {
        FitidStore(db).remember(fileId, ids);
    } catch (const EngineError& e) {
        const QString kept =
            QStringLiteral("The transactions were imported, but their statement identifiers "
                           "could not be kept: %1")
                .arg(e.message());
        result.error = result.error.isEmpty() ? kept : result.error + u'\n' + kept;
    }
    return result;
}

} // namespace ImportPosting
