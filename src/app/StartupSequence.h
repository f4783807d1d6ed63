#pragma once

#include <QString>

class Database;

// Names and the remembered file of the opening sequence, which need no window.
namespace StartupSequence {

QString userName(const Database& db, const QString& userId);

QString fileName(const Database& db, const QString& fileId);

// Stores the open file in user.FileID so that the next start preselects it.
void rememberFile(const Database& db, const QString& userId, const QString& fileId);

} // namespace StartupSequence
