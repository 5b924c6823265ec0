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
// read fail later, and a value that could not be written is kept (and answered) in memory
// and written with the next SetInt.
class SqlitePreferenceStore : public engine::PreferenceStore {
public:
    // Opens the store at `path`, creating it if missing. A file that is damaged or is not a
    // store of this game is renamed aside as `<path>.corrupt-<UTC time>` (one error line on
    // the log) and a fresh store is started in its place. Throws StoreError when no store
    // can be had at all.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved by Open; empty when nothing was set aside.
    const std::string& SetAsidePath() const { return setAside_; }

    // Identifies our files among other SQLite databases (PRAGMA application_id).
    static constexpr int kApplicationId = 0x54726954;  // "TriT"
    static constexpr int kSchemaVersion = 1;

private:
    SqlitePreferenceStore(std::string path, sqlite3* db);
    void Prepare();
    void LoadAll();
    // Writes every pending value; false (and the rest kept pending) at the first failure.
    bool Flush();
    // Reads one key into `value`; false when the key is absent. Throws on a read error.
    bool Read(const std::string& key, int& value) const;
    // A failing store logs its first failure after a success, not one line per call.
    void ReportFailure(const std::string& what) const;

    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int> pending_;
    mutable std::map<std::string, int> known_;
    mutable bool failing_ = false;
};

}  // namespace platform
