#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class Database;

// The statement identifiers (an OFX file's FITID) of the transactions posted
// into each register file, with the register row each became. A statement
// posted again is known by them even when the bank changed a payee's name.
class FitidStore {
public:
    explicit FitidStore(const Database& db);

    // Identifier to register row, for the rows of the file that still exist.
    QHash<QString, QString> postedIn(const QString& fileId) const;

    // Keeps each (identifier, register row) of a posting into the file (a
    // later posting of an identifier replaces the earlier one) and forgets
    // those whose register rows were deleted since. Throws EngineError.
    void remember(const QString& fileId, const QList<QPair<QString, QString>>& posted) const;

private:
    const Database& db_;
};
