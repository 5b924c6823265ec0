#include "platform/StoreVfs.h"

#include <atomic>
#include <string>

namespace platform {

namespace {
std::string UniqueName() {
    static std::atomic<unsigned> next{0};
    return "tritile-store-" + std::to_string(next++);
}
}  // namespace

StoreVfs::StoreVfs() : VfsLayer(UniqueName()) {}

int StoreVfs::Read(FileRef& file, void* buffer, int amount, sqlite3_int64 offset) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        rc = VfsLayer::Read(file, buffer, amount, offset);
        if (rc == SQLITE_OK) return rc;
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // Short at the end of the file is how SQLite learns a file's length; short with
            // the bytes there is a failing disk.
            sqlite3_int64 size = 0;
            if (file.below->pMethods->xFileSize(file.below, &size) != SQLITE_OK) size = offset + amount;
            if (size < offset + amount) return rc;
        } else if ((rc & 0xff) != SQLITE_IOERR) {
            return rc;
        }
    }
    ++failedReads_;
    return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
}

}  // namespace platform
