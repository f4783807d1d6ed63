/*
 * Puts a thin file layer between the engine and its default one and makes chosen writes or syncs
 * return an error. The constructor registers the shim as default, shimOpen then places a wrapper
 * in front of each real file, and calls on that wrapper are handed to the real file. Writes and
 * syncs first ask failNow, which numbers them in one sequence across all files opened through the
 * shim. Settings and counters sit in a single static State, so instances share them and only one
 * should live at a time.
 */
#include "FaultVfs.h"

#include <atomic>
#include <cstring>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace {

// Kept apart from FaultVfs because the engine's callbacks are plain functions with no instance to
// reach. The counters and switches are atomic since connections on several threads may write at
// once.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs shim{};
    std::atomic<bool> armed{false};
    std::atomic<int> count{0};
    int nth = 0;
    // Only compared with SQLITE_FULL; for other values the write and sync hooks choose their own
    // extended I/O code.
    int code = SQLITE_IOERR_WRITE;
    bool persistent = false;
    std::atomic<bool> fired{false};
};

// The engine keeps the address of the shim, so State is a static that stays in place after a
// FaultVfs is gone.
State& state() {
    static State s;
    return s;
}

// The file as the engine sees it, with the real layer's file right behind it.
struct ShimFile {
    // Must stay the first member: the engine handles the file as a sqlite3_file pointer, and the
    // casts to ShimFile rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// True when this write or sync is the one (or one of those) that fails.
bool failNow() {
    State& s = state();
    // While disarmed nothing is counted either, which leaves the last total for operations().
    if (!s.armed)
        return false;
    const int n = ++s.count;
    // With nth 3, operations 1 and 2 pass and 3 fails; 4 passes again unless persistent is set.
    // With nth 0 the count still goes up but nothing fails.
    if (s.nth <= 0 || n < s.nth || (n > s.nth && !s.persistent))
        return false;
    s.fired = true;
    return true;
}

int shimClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    // The real file has no methods when its open failed, and then there is nothing to close.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
}
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // A failing write returns before the real layer is called, so none of its bytes reach the
    // file.
    if (failNow())
        return state().code == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
// Truncating is neither counted nor failed, and the same holds for deleting a file; nth refers to
// writes and syncs alone.
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    if (failNow())
        return state().code == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int shimUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int shimCheckReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), i, sz, extend, p);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shimShmUnmap(sqlite3_file* f, int del) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), del);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), o, p);
}

// One table per method version the real layer may hand out.
sqlite3_io_methods methodsFor(int version) {
    // Value-initialised, so the methods a lower version lacks stay null. The engine looks at
    // iVersion before it uses the shared-memory methods (2) or the fetch methods (3).
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = shimClose;
    m.xRead = shimRead;
    m.xWrite = shimWrite;
    m.xTruncate = shimTruncate;
    m.xSync = shimSync;
    m.xFileSize = shimFileSize;
    m.xLock = shimLock;
    m.xUnlock = shimUnlock;
    m.xCheckReservedLock = shimCheckReserved;
    m.xFileControl = shimFileControl;
    m.xSectorSize = shimSectorSize;
    m.xDeviceCharacteristics = shimDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = shimShmMap;
        m.xShmLock = shimShmLock;
        m.xShmBarrier = shimShmBarrier;
        m.xShmUnmap = shimShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = shimFetch;
        m.xUnfetch = shimUnfetch;
    }
    return m;
}

// Open files point into this table, so it must outlive them. Entry v - 1 serves version v.
const sqlite3_io_methods kMethods[] = {methodsFor(1), methodsFor(2), methodsFor(3)};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    // The real layer's file starts right after the ShimFile, in the extra bytes that szOsFile
    // asked the engine to allocate.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    // The real layer gets its own sqlite3_vfs, not the shim's, because it may read private data
    // from it.
    sqlite3_vfs* real = state().real;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // Tested instead of rc: the engine calls xClose whenever methods are set, even after a failed
    // open, so the wrapper has methods exactly when the real file does.
    if (file->real->pMethods) {
        const int v = file->real->pMethods->iVersion;
        // Offers no higher version than the real file has, or the engine would call methods that
        // are null there. Out-of-range versions are clamped: 0 uses entry 0, 5 uses entry 2.
        file->base.pMethods = &kMethods[(v < 1 ? 1 : v > 3 ? 3 : v) - 1];
    }
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return state().real->xDelete(state().real, name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().real->xAccess(state().real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return state().real->xFullPathname(state().real, name, n, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) {
    return state().real->xDlOpen(state().real, name);
}
void shimDlError(sqlite3_vfs*, int n, char* out) { state().real->xDlError(state().real, n, out); }
void (*shimDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return state().real->xDlSym(state().real, h, sym);
}
void shimDlClose(sqlite3_vfs*, void* h) { state().real->xDlClose(state().real, h); }
int shimRandomness(sqlite3_vfs*, int n, char* out) {
    return state().real->xRandomness(state().real, n, out);
}
int shimSleep(sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); }
int shimCurrentTime(sqlite3_vfs*, double* t) {
    return state().real->xCurrentTime(state().real, t);
}
int shimGetLastError(sqlite3_vfs*, int n, char* out) {
    return state().real->xGetLastError ? state().real->xGetLastError(state().real, n, out) : 0;
}
// Belongs to version 2 of the VFS structure, which is why the constructor refuses a real layer
// below that.
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return state().real->xCurrentTimeInt64(state().real, t);
}

} // namespace

FaultVfs::FaultVfs() {
    State& s = state();
    sqlite3_initialize();
    // Looked up once per process. Asking again while the shim is the default would return the shim
    // itself, and its calls would then recurse without end.
    if (!s.real) {
        s.real = sqlite3_vfs_find(nullptr);
        if (!s.real || s.real->iVersion < 2)
            throw std::runtime_error("no default file layer to put the fault layer over");
        s.shim.iVersion = 2;
        // Room for both files in one allocation: with a ShimFile of 16 bytes and a real file of
        // 120, the engine sets aside 136.
        s.shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + s.real->szOsFile;
        s.shim.mxPathname = s.real->mxPathname;
        s.shim.zName = "ledgerine-fault";
        s.shim.xOpen = shimOpen;
        s.shim.xDelete = shimDelete;
        s.shim.xAccess = shimAccess;
        s.shim.xFullPathname = shimFullPathname;
        s.shim.xDlOpen = shimDlOpen;
        s.shim.xDlError = shimDlError;
        s.shim.xDlSym = shimDlSym;
        s.shim.xDlClose = shimDlClose;
        s.shim.xRandomness = shimRandomness;
        s.shim.xSleep = shimSleep;
        s.shim.xCurrentTime = shimCurrentTime;
        s.shim.xGetLastError = shimGetLastError;
        s.shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    }
    disarm();
    // The 1 makes the shim the default, so connections that name no layer get it. Registering
    // again for a later instance reuses the same structure.
    sqlite3_vfs_register(&s.shim, 1);
}

FaultVfs::~FaultVfs() {
    disarm();
    // Registering the real layer again makes it the default by choice, before the shim leaves the
    // list. Files still open through the shim keep working, since its methods and State are
    // static.
    sqlite3_vfs_register(state().real, 1);
    sqlite3_vfs_unregister(&state().shim);
}

void FaultVfs::arm(int nth, Kind kind, bool persistent) {
    State& s = state();
    // Switched off while the plain fields change and on again as the last step, so a write on
    // another thread does not start counting against half-set values.
    s.armed = false;
    s.nth = nth;
    s.code = kind == Kind::DiskFull ? SQLITE_FULL : SQLITE_IOERR;
    s.persistent = persistent;
    // Each arm() starts a new sequence, so nth counts from this call and not from the opening of
    // the database.
    s.count = 0;
    s.fired = false;
    s.armed = true;
}

// Clears just the switch; count and fired keep their values until the next arm().
void FaultVfs::disarm() { state().armed = false; }

int FaultVfs::operations() const { return state().count; }

bool FaultVfs::fired() const { return state().fired; }

QString FaultVfs::kindName(Kind kind) {
    return kind == Kind::DiskFull ? QStringLiteral("disk full") : QStringLiteral("I/O error");
}
