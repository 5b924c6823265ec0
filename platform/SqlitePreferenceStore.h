#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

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

// Player settings and records in one SQLite file: a table of key to integer.
//
// Every SetInt is its own transaction, committed with a full sync of the write-ahead log,
// so a value is on disk once SetInt returns. Reads go to the file, so several running games
// see each other's writes; the last value seen for each key is kept as a fallback should a
// read fail later, and a value that could not be written (a full disk) is kept (and
// answered) in memory and written with the next SetInt or RetryPendingWrites. While writes
// fail, the player is told through engine::PlayerNotice.
class SqlitePreferenceStore : public engine::PreferenceStore {
public:
    // Opens the store at `path`, creating it if missing; a store of ours is opened as it is,
    // with no writes, so it opens on a full disk. A file that is damaged or is not a store of
    // this game is renamed aside with its write-ahead log as `<path>.corrupt-<UTC time>` (one
    // error line on the log) and a fresh store is started in its place; a side file that is
    // not a plain file is moved aside alone. Without space for a new store the game goes on
    // with values in memory. Throws StoreError when no store can be had at all.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void RetryPendingWrites() override;

    // Values not yet on disk, answered from memory until a write succeeds.
    size_t PendingWrites() const { return pending_.size(); }

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved by Open; empty when nothing was set aside.
    const std::string& SetAsidePath() const { return setAside_; }

    // Identifies our files among other SQLite databases (PRAGMA application_id).
    static constexpr int kApplicationId = 0x54726954;  // "TriT"
    static constexpr int kSchemaVersion = 1;

    // What the player is shown while values cannot be saved.
    static constexpr const char* kDiskFullNotice = "Progress cannot be saved: the disk is full";
    static constexpr const char* kCannotSaveNotice = "Progress cannot be saved";
    static constexpr const char* kNoticeSource = "preference store";

private:
    SqlitePreferenceStore(std::string path, sqlite3* db);
    void Prepare();
    void LoadAll();
    // Writes every pending value; false (and the rest kept pending) at the first failure.
    bool Flush();
    // Creates the file and sets it up as a store. Without space (or a file-size limit) the
    // store has no file yet, keeps its values in memory and tries again with each write;
    // other failures throw StoreError when `throwUnlessFull`, else they are reported.
    bool Create(bool throwUnlessFull);
    bool SetUpFailed(bool throwUnlessFull);
    // Reads one key into `value`; false when the key is absent. Throws on a read error.
    bool Read(const std::string& key, int& value) const;
    // A failing store logs the first failure of a streak, not one line per call; reads and
    // writes have streaks of their own, so a read that works does not hide failing writes.
    void ReportWriteFailure(const std::string& what, bool full);
    void ReportReadFailure(const std::string& what) const;

    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int> pending_;
    mutable std::map<std::string, int> known_;
    bool writeFailing_ = false;
    mutable bool readFailing_ = false;
};

}  // namespace platform
