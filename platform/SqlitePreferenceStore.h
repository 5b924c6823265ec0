#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// No store could be opened or created at the path (for example its directory cannot be
// written). The text says which file and why, ready to show the player.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StoreVfs;

// Player settings and records in one SQLite file: a table of key to integer.
//
// Every change is its own transaction, committed with a full sync of the write-ahead log,
// so a value is on disk once SetInt (RaiseInt, IncrementInt) returns. A raise or an increment
// reads and writes its value in that one transaction, so two games running on one store add
// their counts up and keep the higher record. Reads go to the file, so several running games
// see each other's writes; the last value seen for each key is kept as a fallback should a
// read fail later, and a change that could not be written (a full disk) is kept (and
// answered) in memory and written with the next change or RetryPendingWrites. While changes
// cannot be saved, the player is told through engine::PlayerNotice.
class SqlitePreferenceStore : public engine::PreferenceStore {
public:
    // Opens the store at `path`, creating it if missing; a store of ours is opened as it is,
    // with no writes, so it opens on a full disk. Files are read through a StoreVfs, which
    // tries a failing read again; only a file found damaged by a read without errors is set
    // aside: renamed with its write-ahead log as `<path>.corrupt-<UTC time>`, with one error
    // line and a notice to the player naming where it went, and a fresh store is started in
    // its place. A file at `path` (or a side file) that is not a plain file, has other names
    // (hard links) or belongs to another user is moved aside unopened, never followed; any
    // rollback journal goes aside too (a store of ours has none). The store is opened for
    // reading only, with a notice, when it was saved by a newer version of the game or its
    // place cannot be written; when it cannot be read the game goes on from memory. Throws
    // StoreError when no store can be had at all.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    int RaiseInt(const std::string& key, int value) override;
    int IncrementInt(const std::string& key, int limit) override;
    bool HasKey(const std::string& key) const override;
    void RetryPendingWrites() override;

    // Changes not yet on disk, answered from memory until a write succeeds.
    size_t PendingWrites() const { return pending_.size(); }
    // Opened for reading only (a newer version's store, a place that cannot be written, a
    // file that cannot be read): changes stay in memory for this run.
    bool ReadOnly() const { return readOnly_; }

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved by Open; empty when nothing was set aside.
    const std::string& SetAsidePath() const { return setAside_; }

    // Identifies our files among other SQLite databases (PRAGMA application_id).
    static constexpr int kApplicationId = 0x54726954;  // "TriT"
    static constexpr int kSchemaVersion = 1;

    // What the player is shown while values cannot be saved.
    static constexpr const char* kDiskFullNotice = "Progress cannot be saved: the disk is full";
    static constexpr const char* kCannotSaveNotice = "Progress cannot be saved";
    // Each line fits the notice strip across a phone-shaped window.
    static constexpr const char* kReadOnlyPlaceNotice = "Progress cannot be saved: its folder is read-only";
    static constexpr const char* kNewerVersionNotice =
        "Progress was saved by a newer version of the game:\nit is shown, but nothing new is saved";
    static constexpr const char* kUnreadableNotice =
        "Saved progress cannot be read (a disk error):\nnothing new is saved until the game restarts";
    // Followed by the name the old file now has, beside the new one.
    static constexpr const char* kSetAsideNotice = "Saved progress could not be used; it was moved to\n";
    static constexpr const char* kNoticeSource = "preference store";
    static constexpr const char* kFileNoticeSource = "preference store file";

    // The longest store path SQLite takes: its own limit of 512 bytes, less the longest name
    // made from it (the new store's temporary name and its rollback journal while it is set up).
    static constexpr size_t kMaxPathBytes = 512 - 20;

private:
    enum class Change { Set, Raise, Increment };
    struct Pending {
        Change change;
        std::string key;
        int value;  // the value set or raised to; the limit of an increment
    };

    SqlitePreferenceStore(std::string path, std::unique_ptr<StoreVfs> vfs);
    void OpenFiles();
    void SetAsideDamaged(const std::string& reason);
    void NoteMovedAside(const std::string& target);
    void UseReadOnly(const char* notice, const std::string& why);
    void Ready();
    void Prepare();
    void LoadAll();
    void Queue(Change change, const std::string& key, int value);
    // What `key` reads once the pending changes are applied to `stored`.
    int WithPending(const std::string& key, int stored) const;
    // Writes every pending change in one transaction; false (all kept pending) on failure.
    bool Flush();
    // Creates the file and sets it up as a store. Without space (or a file-size limit, or a
    // folder that cannot be written) the store has no file yet, keeps its values in memory and
    // tries again with each write; other failures throw StoreError when `throwUnlessFull`,
    // else they are reported.
    bool Create(bool throwUnlessFull);
    // Reads one key into `value`; false when the key is absent. Throws on a read error.
    bool Read(const std::string& key, int& value) const;
    // A failing store logs the first failure of a streak, not one line per call; reads and
    // writes have streaks of their own, so a read that works does not hide failing writes.
    void ReportWriteFailure(const std::string& what, bool full, bool readOnlyPlace);
    void ReportReadFailure(const std::string& what) const;

    std::string path_;
    std::string setAside_;
    std::unique_ptr<StoreVfs> vfs_;  // outlives the connection
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* changes_[3] = {};  // by Change
    std::vector<Pending> pending_;
    mutable std::map<std::string, int> known_;
    bool readOnly_ = false;
    bool writeFailing_ = false;
    mutable bool readFailing_ = false;
};

}  // namespace platform
