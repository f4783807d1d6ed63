#include "transfer/ImportPosting.h"

#include "engine/EngineError.h"
#include "transfer/FitidStore.h"

namespace ImportPosting {

ImportPostResult post(const Database& db, const Regional& regional, const QString& fileId,
                      const StagingTable& table, const QList<int>& rows, ImportKind kind,
                      const ImportPoster::Progress& progress) {
    // Each row is made as it is posted: a large statement is not copied.
    // Export files have their own columns and posting.
    ImportPostResult result = ImportPoster(db, regional).postEach(
        fileId, rows.size(), [&](qsizetype i) { return table.row(rows[i]); },
        kind == ImportKind::Lr3, progress);
    // The rows written are the first ones, in the order given.
    QList<QPair<QString, QString>> ids;
    for (qsizetype i = 0; i < result.registerIds.size(); ++i) {
        const QString fitid = table.transactionId(rows[i]);
        if (!fitid.isEmpty())
            ids.append({fitid, result.registerIds[i]});
    }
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
