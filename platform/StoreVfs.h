#pragma once
#include <cstdint>

#include "platform/VfsLayer.h"

namespace platform {

// The layer one store opens its files through. A read that fails, or comes back short while
// the file holds the bytes asked for, is tried again a few times: one failing read of a disk
// must not make a healthy store look damaged. Reads that still fail are counted (and a short
// one reported as a failed read, not as zeros), so the store tells damage found by a clean
// read from a disk that could not be read.
class StoreVfs : public VfsLayer {
public:
    StoreVfs();
    uint64_t FailedReads() const { return failedReads_; }

    static constexpr int kReadAttempts = 3;

protected:
    int Read(FileRef& file, void* buffer, int amount, sqlite3_int64 offset) override;

private:
    uint64_t failedReads_ = 0;
};

}  // namespace platform
