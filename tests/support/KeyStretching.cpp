#include "KeyStretching.h"

#include <sqlcipher/sqlite3.h>
#include <string>

namespace {

// The engine's own setting, and the one the tests take.
constexpr int kEngineRounds = 256000;
constexpr int kCheapRounds = 1000;

void setRounds(int rounds) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    const std::string pragma = "PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

CheapKeyStretching::CheapKeyStretching() { begin(); }
CheapKeyStretching::~CheapKeyStretching() { end(); }
void CheapKeyStretching::begin() { setRounds(kCheapRounds); }
void CheapKeyStretching::end() { setRounds(kEngineRounds); }
