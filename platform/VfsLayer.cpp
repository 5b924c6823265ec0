/*
 * Registers an SQLite VFS that sits on the one that was the default when the layer was built, and
 * passes calls down to it. OpenFile builds a File in memory SQLite provides and gives it the table
 * kMethods, whose entries cast back to the File to find the layer and the file below. Reads,
 * writes, truncates, syncs and deletes go through the layer's own methods, where StoreVfs hooks in
 * its repeated reads. Open files point back to the layer, so it must outlive the connections that
 * use it.
 */
#include "platform/VfsLayer.h"

#include <new>

namespace platform {

// The head of the block SQLite allocates for one open file; the object of the VFS below starts
// kFileBytes further on. The casts between sqlite3_file and File hold only while base is the first
// member.
struct VfsLayer::File {
    sqlite3_file base;  // first: SQLite sees this
    VfsLayer* layer;
    FileRef ref;
};

namespace {
// The layer's part of a file, rounded up so that the file below it stays aligned.
constexpr size_t kFileBytes = (sizeof(VfsLayer::File) + 15) & ~size_t{15};
}  // namespace

VfsLayer& VfsLayer::Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file)->layer; }
VfsLayer::FileRef& VfsLayer::Ref(sqlite3_file* file) { return reinterpret_cast<File*>(file)->ref; }

namespace {

sqlite3_file* BelowOf(sqlite3_file* file, size_t headBytes) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + headBytes);
}

const sqlite3_io_methods& BelowMethods(sqlite3_file* below) { return *below->pMethods; }

}  // namespace

// The entries are matched by position, so their order must stay that of sqlite3_io_methods.
// Version 3 tells SQLite that the shared-memory and page-mapping entries are there too.
const sqlite3_io_methods VfsLayer::kMethods = {
    3,
    [](sqlite3_file* f) {
        File* file = reinterpret_cast<File*>(f);
        sqlite3_file* below = file->ref.below;
        int rc = below->pMethods ? below->pMethods->xClose(below) : SQLITE_OK;
        // Ends what the placement new in OpenFile began; the memory itself belongs to SQLite. It
        // comes after the close below, which still needs the block.
        file->~File();
        return rc;
    },
    [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return Of(f).Read(Ref(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        return Of(f).Write(Ref(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Of(f).Truncate(Ref(f), size); },
    [](sqlite3_file* f, int flags) { return Of(f).Sync(Ref(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) {
        // Each VFS must be handed its own file object, so the one below is passed on, not f.
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xFileSize(b, size);
    },
    [](sqlite3_file* f, int lock) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xLock(b, lock);
    },
    [](sqlite3_file* f, int lock) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xUnlock(b, lock);
    },
    [](sqlite3_file* f, int* out) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xCheckReservedLock(b, out);
    },
    [](sqlite3_file* f, int op, void* arg) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xFileControl(b, op, arg);
    },
    [](sqlite3_file* f) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xSectorSize(b);
    },
    [](sqlite3_file* f) {
        sqlite3_file* b = Ref(f).below;
        return BelowMethods(b).xDeviceCharacteristics(b);
    },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        sqlite3_file* b = Ref(f).below;
        // The shared-memory calls exist only from version 2 of the table; in an older one these
        // pointers must not be read. Mapping and locking then fail, while the barrier is skipped
        // and unmapping succeeds, as nothing was mapped.
        if (BelowMethods(b).iVersion < 2) return SQLITE_IOERR;
        return BelowMethods(b).xShmMap(b, region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        sqlite3_file* b = Ref(f).below;
        if (BelowMethods(b).iVersion < 2) return SQLITE_IOERR;
        return BelowMethods(b).xShmLock(b, offset, n, flags);
    },
    [](sqlite3_file* f) {
        sqlite3_file* b = Ref(f).below;
        if (BelowMethods(b).iVersion >= 2) BelowMethods(b).xShmBarrier(b);
    },
    [](sqlite3_file* f, int deleteFlag) {
        sqlite3_file* b = Ref(f).below;
        if (BelowMethods(b).iVersion < 2) return SQLITE_OK;
        return BelowMethods(b).xShmUnmap(b, deleteFlag);
    },
    // No mapped pages: SQLite then reads through xRead, where the layer sees every read.
    [](sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

int VfsLayer::OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    VfsLayer& layer = Of(vfs);
    File* file = new (f) File{{nullptr}, &layer, {BelowOf(f, kFileBytes), name ? name : "", flags}};
    sqlite3_file* below = file->ref.below;
    // Cleared first, so that after xOpen a null here means the VFS below left nothing to close.
    below->pMethods = nullptr;
    int rc = layer.below_->xOpen(layer.below_, name, below, flags, outFlags);
    if (!below->pMethods) {
        // SQLite calls xClose only on a file whose pMethods is set, so on this path the File must
        // be destroyed here.
        file->~File();
        f->pMethods = nullptr;
        return rc;
    }
    // Set even when rc is an error: SQLite then still calls xClose, which closes the file below
    // and destroys the File.
    f->pMethods = &kMethods;
    if (rc == SQLITE_OK) layer.Opened(file->ref);
    return rc;
}

VfsLayer::VfsLayer(const std::string& name) : name_(name) {
    // Looked up before this layer is registered, so it cannot find itself.
    below_ = sqlite3_vfs_find(nullptr);
    if (!below_) return;
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file, room for both objects. A File of 56 bytes,
    // for example, takes 64 after rounding.
    vfs_.szOsFile = static_cast<int>(kFileBytes) + below_->szOsFile;
    vfs_.mxPathname = below_->mxPathname;
    // SQLite keeps pointers to vfs_ and to this text, so the layer must stay at its address and
    // name_ unchanged while registered.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = &VfsLayer::OpenFile;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* path, int syncDir) { return Of(v).Delete(path, syncDir); };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* path, int flags, int* out) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xAccess(b, path, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* path, int n, char* out) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xFullPathname(b, path, n, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* path) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xDlOpen(b, path);
    };
    vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = Of(v).below_;
        b->xDlError(b, n, out);
    };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xDlSym(b, handle, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* handle) {
        sqlite3_vfs* b = Of(v).below_;
        b->xDlClose(b, handle);
    };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xRandomness(b, n, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* v, int micros) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xSleep(b, micros);
    };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xCurrentTime(b, out);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = Of(v).below_;
        return b->xGetLastError ? b->xGetLastError(b, n, out) : 0;
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
        sqlite3_vfs* b = Of(v).below_;
        if (b->iVersion >= 2 && b->xCurrentTimeInt64) return b->xCurrentTimeInt64(b, out);
        // The older call gives Julian days, the newer one milliseconds: 2440587.5 days, the start
        // of 1970, become 210866760000000.
        double days = 0;
        int rc = b->xCurrentTime(b, &days);
        *out = static_cast<sqlite3_int64>(days * 86400000.0);
        return rc;
    };
    // The 0 leaves the default VFS as it is; until MakeDefault, a connection gets this layer only
    // by asking for its name.
    registered_ = sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
}

VfsLayer::~VfsLayer() {
    if (registered_) sqlite3_vfs_unregister(&vfs_);
}

void VfsLayer::MakeDefault() {
    // Registering again adds no second entry, it only moves the default. below_ was fetched
    // earlier and still names the former one.
    if (registered_) sqlite3_vfs_register(&vfs_, 1);
}

// Hands back the code from below unchanged, short reads included; StoreVfs::Read calls this once
// per attempt and judges the code itself.
int VfsLayer::Read(FileRef& file, void* buffer, int amount, sqlite3_int64 offset) {
    return BelowMethods(file.below).xRead(file.below, buffer, amount, offset);
}

int VfsLayer::Write(FileRef& file, const void* buffer, int amount, sqlite3_int64 offset) {
    return BelowMethods(file.below).xWrite(file.below, buffer, amount, offset);
}

int VfsLayer::Truncate(FileRef& file, sqlite3_int64 size) {
    return BelowMethods(file.below).xTruncate(file.below, size);
}

int VfsLayer::Sync(FileRef& file, int flags) { return BelowMethods(file.below).xSync(file.below, flags); }

int VfsLayer::Delete(const char* path, int syncDir) { return below_->xDelete(below_, path, syncDir); }

}  // namespace platform
