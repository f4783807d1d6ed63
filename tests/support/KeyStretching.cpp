#include "KeyStretching.h"

#include <sqlcipher/sqlite3.h>
#include <string>

namespace {

constexpr int kCheapRounds = 1000;
// The engine's own setting, read before the first lowering and put back after.
int engineRounds = 0;

// Runs a key-stretching pragma on a scratch connection; returns its answer.
int pragma(const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* s = nullptr;
    int answer = 0;
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        answer = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return answer;
}

void setRounds(int rounds) {
    pragma("PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds));
}

} // namespace

CheapKeyStretching::CheapKeyStretching() { begin(); }
CheapKeyStretching::~CheapKeyStretching() { end(); }

void CheapKeyStretching::begin() {
    if (engineRounds == 0)
        engineRounds = pragma("PRAGMA cipher_default_kdf_iter");
    setRounds(kCheapRounds);
}

void CheapKeyStretching::end() {
    if (engineRounds > 0)
        setRounds(engineRounds);
}
