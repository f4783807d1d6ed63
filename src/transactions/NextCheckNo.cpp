/*
 * Reads the file's highest check number in one query and adds one to it.
 */
#include "transactions/NextCheckNo.h"

#include "engine/Database.h"

#include <limits>

std::optional<int> NextCheckNo(const Database& db, const QString& fileId) {
    Statement s = db.prepare(QStringLiteral("SELECT MAX(CheckNo) FROM register WHERE FileID = ?1"));
    s.bind(1, fileId);
    if (s.step()) {
        // MAX over no rows still yields one row holding null, which falls through to 1. A highest
        // number of 41 gives 42.
        if (const auto highest = s.optInteger(0); highest && *highest > 0) {
            // Tested before the addition, so the cast below always fits an int.
            if (*highest >= std::numeric_limits<int>::max())
                return std::nullopt;
            return static_cast<int>(*highest + 1);
        }
    }
    return 1;
}
