#pragma once
// A file layer for tests that sits under everything that opens a database while it lives: it
// counts the reads, writes, syncs and truncations of the files in one directory, and makes the
// Nth of one kind fail, once or from then on.
#include <signal.h>

#include <cstring>
#include <string>

#include "platform/VfsLayer.h"

class FaultVfs : public platform::VfsLayer {
public:
    // kShortRead: a read that comes back short, zeros past what it got, as a failing disk or
    // a network file system may answer.
    enum Op { kRead, kShortRead, kWrite, kSync, kTruncate, kOps };

    explicit FaultVfs(std::string dir)
        : VfsLayer("test-faults"), dir_(std::move(dir)), before_(sqlite3_vfs_find(nullptr)) {
        MakeDefault();
    }
    ~FaultVfs() override {
        // What was the default before is the default again, not whichever layer is next.
        if (before_) sqlite3_vfs_register(before_, 1);
    }

    // From now on the `nth` (counted from 1) operation of kind `op` fails, and with
    // `persistent` every one after it too.
    void Fail(Op op, int nth, bool persistent) {
        op_ = op;
        nth_ = nth;
        persistent_ = persistent;
        seen_[op] = 0;
        fired_ = false;
    }
    void Off() { nth_ = 0; }
    int Seen(Op op) const { return seen_[op]; }
    bool Fired() const { return fired_; }

protected:
    int Read(FileRef& f, void* b, int n, sqlite3_int64 o) override {
        const bool fail = Hit(f, kRead);
        if (Hit(f, kShortRead)) {
            int rc = VfsLayer::Read(f, b, n, o);
            if (rc != SQLITE_OK) return rc;
            std::memset(static_cast<char*>(b) + n / 2, 0, static_cast<size_t>(n - n / 2));
            return SQLITE_IOERR_SHORT_READ;
        }
        return fail ? SQLITE_IOERR_READ : VfsLayer::Read(f, b, n, o);
    }
    int Write(FileRef& f, const void* b, int n, sqlite3_int64 o) override {
        return Hit(f, kWrite) ? SQLITE_IOERR_WRITE : VfsLayer::Write(f, b, n, o);
    }
    int Sync(FileRef& f, int flags) override { return Hit(f, kSync) ? SQLITE_IOERR_FSYNC : VfsLayer::Sync(f, flags); }
    int Truncate(FileRef& f, sqlite3_int64 size) override {
        return Hit(f, kTruncate) ? SQLITE_IOERR_TRUNCATE : VfsLayer::Truncate(f, size);
    }

private:
    bool Hit(const FileRef& f, Op op) {
        if (f.path.compare(0, dir_.size(), dir_) != 0) return false;
        int n = ++seen_[op];
        if (nth_ == 0 || op != op_) return false;
        bool hit = persistent_ ? n >= nth_ : n == nth_;
        fired_ = fired_ || hit;
        return hit;
    }

    std::string dir_;
    sqlite3_vfs* before_;
    Op op_ = kRead;
    int nth_ = 0;
    bool persistent_ = false;
    bool fired_ = false;
    int seen_[kOps] = {};
};

// Kills the process right after the Nth operation of a kind on the files of one directory, as
// a SIGKILL at that point of a write would.
class KillingVfs : public FaultVfs {
public:
    KillingVfs(std::string dir, Op op, int nth) : FaultVfs(std::move(dir)), op_(op), nth_(nth) {}

protected:
    int Write(FileRef& f, const void* b, int n, sqlite3_int64 o) override {
        int rc = FaultVfs::Write(f, b, n, o);
        After(kWrite);
        return rc;
    }
    int Sync(FileRef& f, int flags) override {
        int rc = FaultVfs::Sync(f, flags);
        After(kSync);
        return rc;
    }

private:
    void After(Op op) {
        if (op == op_ && Seen(op) >= nth_) ::raise(SIGKILL);
    }
    Op op_;
    int nth_;
};
