#pragma once

#include <QString>

// A layer under the engine that makes the Nth write or sync of any database
// or journal file fail, to prove what a full disk or a failing device at that
// moment leaves behind. It becomes the default file layer while an instance
// lives, so connections opened then go through it; connections opened before
// keep the plain layer.
class FaultVfs {
public:
    enum class Kind { IoError, DiskFull };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // From now on the nth write or sync (counting from 1) fails with the given
    // kind; with persistent, every one after it fails too, as on a device that
    // has gone. Zero counts without failing.
    void arm(int nth, Kind kind, bool persistent = false);
    // Counting and failing stop; the operations seen so far stay readable.
    void disarm();

    int operations() const; // writes and syncs seen since arm()
    bool fired() const;     // whether a fault was returned

    static QString kindName(Kind kind);
};
