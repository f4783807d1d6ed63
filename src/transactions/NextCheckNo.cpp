#include "transactions/NextCheckNo.h"

#include "engine/Database.h"

int NextCheckNo(const Database& db, const QString& fileId) {
    Statement s = db.prepare(QStringLiteral("SELECT MAX(CheckNo) FROM register WHERE FileID = ?1"));
    s.bind(1, fileId);
    if (s.step()) {
        if (const auto highest = s.optInteger(0); highest && *highest > 0)
            return static_cast<int>(*highest + 1);
    }
    return 1;
}
