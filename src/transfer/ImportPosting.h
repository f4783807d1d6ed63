#pragma once

#include "transfer/ImportPoster.h"
#include "transfer/ImportReader.h"

#include <QList>

class Database;

// Finish of the wizard and the command line's import: posts chosen rows of a
// reading with the posting of the file's kind, then keeps the statement
// identifiers of the rows written, so that the statement is known when it
// comes again.
namespace ImportPosting {

// keepIds false leaves the result's registerIds empty (its count says how
// many were written): the command line needs no list of a million identifiers.
ImportPostResult post(const Database& db, const Regional& regional, const QString& fileId,
                      const StagingTable& table, const QList<int>& rows, ImportKind kind,
                      const ImportPoster::Progress& progress = {}, bool keepIds = true);

} // namespace ImportPosting
