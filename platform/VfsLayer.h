#pragma once
#include <sqlite3.h>

#include <string>

namespace platform {

// A layer over the SQLite file system that is the default when the layer is made: every call
// goes down to it, and a subclass may step into the reads, writes, syncs and truncations of
// the files opened through the layer. Memory-mapped reads are declined so that every read
// passes through Read. Registered under its own name; connections choose it by that name
// (or it is made the default, as tests do to sit under everything that opens a database).
class VfsLayer {
public:
    explicit VfsLayer(const std::string& name);
    virtual ~VfsLayer();
    VfsLayer(const VfsLayer&) = delete;
    VfsLayer& operator=(const VfsLayer&) = delete;

    // The name to pass to sqlite3_open_v2; null when the layer could not be registered.
    const char* Name() const { return registered_ ? name_.c_str() : nullptr; }
    void MakeDefault();

    // One file opened through the layer: the file below and the name it was opened by.
    struct FileRef {
        sqlite3_file* below = nullptr;
        std::string path;
        int flags = 0;
    };

    struct File;

protected:
    virtual int Read(FileRef& file, void* buffer, int amount, sqlite3_int64 offset);
    virtual int Write(FileRef& file, const void* buffer, int amount, sqlite3_int64 offset);
    virtual int Truncate(FileRef& file, sqlite3_int64 size);
    virtual int Sync(FileRef& file, int flags);
    virtual int Delete(const char* path, int syncDir);
    virtual void Opened(FileRef&) {}

    sqlite3_vfs* Below() const { return below_; }

private:
    static VfsLayer& Of(sqlite3_vfs* vfs) { return *static_cast<VfsLayer*>(vfs->pAppData); }
    static VfsLayer& Of(sqlite3_file* file);
    static FileRef& Ref(sqlite3_file* file);
    static int OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static const sqlite3_io_methods kMethods;

    std::string name_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* below_ = nullptr;
    bool registered_ = false;
};

}  // namespace platform
