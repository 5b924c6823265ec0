#pragma once
// A file layer for tests that records every write, truncation, sync and removal of the files
// in one directory, so that the directory can be rebuilt as a power cut after any of them
// would have left it: what was synced is there; what was written since each file's last sync
// is dropped, kept, or torn at 512-byte sectors. The shared-memory index is left out, as a
// restart finds it rebuilt.
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/VfsLayer.h"
#include "tests/store/TempDir.h"

class PowerCutVfs : public platform::VfsLayer {
public:
    enum class Unsynced { Dropped, Kept, Torn };

    explicit PowerCutVfs(std::string dir) : VfsLayer("test-power-cut"), dir_(std::move(dir)) {
        before_ = sqlite3_vfs_find(nullptr);
        MakeDefault();
        for (auto& e : std::filesystem::directory_iterator(dir_)) {
            if (!Tracked(e.path().string())) continue;
            base_[e.path().filename().string()] = ReadFile(e.path().string());
        }
    }
    ~PowerCutVfs() override {
        if (before_) sqlite3_vfs_register(before_, 1);
    }

    size_t Events() const { return events_.size(); }

    // Writes into `out` the files as a power cut after the first `cut` events leaves them.
    void Rebuild(size_t cut, Unsynced unsynced, unsigned seed, const std::string& out) const {
        struct File {
            std::string durable;
            std::vector<const Event*> since;  // writes and truncations since the last sync
        };
        std::map<std::string, File> files;
        for (auto& [name, bytes] : base_) files[name].durable = bytes;
        for (size_t i = 0; i < cut && i < events_.size(); ++i) {
            const Event& e = events_[i];
            File& f = files[e.name];
            switch (e.kind) {
                case Kind::Write:
                case Kind::Truncate: f.since.push_back(&e); break;
                case Kind::Sync:
                    for (const Event* p : f.since) Apply(*p, f.durable, nullptr);
                    f.since.clear();
                    break;
                case Kind::Delete: files.erase(e.name); break;
            }
        }
        std::mt19937 random(seed);
        for (auto& [name, f] : files) {
            std::string bytes = f.durable;
            for (const Event* p : f.since) {
                if (unsynced == Unsynced::Dropped) break;
                if (unsynced == Unsynced::Kept) {
                    Apply(*p, bytes, nullptr);
                } else {
                    Apply(*p, bytes, &random);
                }
            }
            WriteFile(out + "/" + name, bytes);
        }
    }

protected:
    int Write(FileRef& f, const void* b, int n, sqlite3_int64 o) override {
        if (Tracked(f.path))
            events_.push_back({Kind::Write, Name(f.path), o, std::string(static_cast<const char*>(b), n)});
        return VfsLayer::Write(f, b, n, o);
    }
    int Truncate(FileRef& f, sqlite3_int64 size) override {
        if (Tracked(f.path)) events_.push_back({Kind::Truncate, Name(f.path), size, {}});
        return VfsLayer::Truncate(f, size);
    }
    int Sync(FileRef& f, int flags) override {
        if (Tracked(f.path)) events_.push_back({Kind::Sync, Name(f.path), 0, {}});
        return VfsLayer::Sync(f, flags);
    }
    int Delete(const char* path, int syncDir) override {
        if (path && Tracked(path)) events_.push_back({Kind::Delete, Name(path), 0, {}});
        return VfsLayer::Delete(path, syncDir);
    }

private:
    enum class Kind { Write, Truncate, Sync, Delete };
    struct Event {
        Kind kind;
        std::string name;
        sqlite3_int64 offset;  // of a write; the new size of a truncation
        std::string bytes;
    };

    bool Tracked(const std::string& path) const {
        return path.compare(0, dir_.size(), dir_) == 0 && path.size() > 4 &&
               path.compare(path.size() - 4, 4, "-shm") != 0;
    }
    static std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

    // Applies a write or truncation; with `random`, a write lands only in some of its sectors.
    static void Apply(const Event& e, std::string& bytes, std::mt19937* random) {
        if (e.kind == Kind::Truncate) {
            if (!random || (*random)() % 2) bytes.resize(static_cast<size_t>(e.offset));
            return;
        }
        const size_t at = static_cast<size_t>(e.offset);
        for (size_t s = 0; s < e.bytes.size(); s += 512) {
            if (random && (*random)() % 2) continue;
            const size_t n = std::min<size_t>(512, e.bytes.size() - s);
            if (bytes.size() < at + s + n) bytes.resize(at + s + n, '\0');
            bytes.replace(at + s, n, e.bytes, s, n);
        }
    }

    std::string dir_;
    sqlite3_vfs* before_ = nullptr;
    std::map<std::string, std::string> base_;
    std::vector<Event> events_;
};
