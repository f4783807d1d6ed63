#pragma once

#include "engine/Database.h"

#include <QString>
#include <memory>

// A generated database with one user and one register file of N transactions:
// a realistic mix of pay types, payees and memos, cleared, void and income
// rows over several years. Kept in the temp folder and reused between runs.
struct BenchDatabase {
    std::unique_ptr<Database> db;
    QString userId;
    QString fileId;
    QString dir;

    static constexpr const char* Password = "bench";
    static BenchDatabase open(int transactions);
};
