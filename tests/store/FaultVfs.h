#pragma once
// A file layer for tests that sits under everything that opens a database while it lives: it
// counts the reads, writes, syncs and truncations of the files in one directory, and makes the
// Nth of one kind fail, once or from then on.
#include <string>

#include "platform/VfsLayer.h"

class FaultVfs : public platform::VfsLayer {
public:
    enum Op { kRead, kWrite, kSync, kTruncate, kOps };

    explicit FaultVfs(std::string dir) : VfsLayer("test-faults"), dir_(std::move(dir)), before_(sqlite3_vfs_find(nullptr)) {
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
        return Hit(f, kRead) ? SQLITE_IOERR_READ : VfsLayer::Read(f, b, n, o);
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
