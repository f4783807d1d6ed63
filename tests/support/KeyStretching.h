#pragma once

// Tests that open a database hundreds of times spend most of their time
// deriving the key from the password. The key stretching of the databases a
// process creates and opens can be lowered for such a test: what it tests
// (writes, syncs, archives) does not depend on it. Every database the test
// opens must be made while the lower setting holds.
class CheapKeyStretching {
public:
    CheapKeyStretching();
    ~CheapKeyStretching();
    CheapKeyStretching(const CheapKeyStretching&) = delete;
    CheapKeyStretching& operator=(const CheapKeyStretching&) = delete;

    static void begin();
    static void end();
};
