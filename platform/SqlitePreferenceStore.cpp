#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/StoreFiles.h"
#include "platform/UtcStamp.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct QueryResult {
    int rc = SQLITE_OK;
    std::string error;
    Rows rows;
    bool ok() const { return rc == SQLITE_OK; }
};

// Runs one SQL statement without parameters and collects its rows as text.
QueryResult Query(sqlite3* db, const char* sql) {
    QueryResult result;
    sqlite3_stmt* stmt = nullptr;
    result.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (result.rc == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(text ? text : "");
            }
            result.rows.push_back(std::move(row));
        }
        result.rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (result.rc != SQLITE_OK) result.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return result;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// sqlite3's own message for a failed open is vague ("unable to open database file"); the
// system's reason is what tells the player what to fix.
std::string OpenFailure(sqlite3* db) {
    std::string text = db ? sqlite3_errmsg(db) : "out of memory";
    int sysErr = db ? sqlite3_system_errno(db) : 0;
    if (sysErr != 0) text += std::string(" (") + std::strerror(sysErr) + ")";
    return text;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void CloseDb(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // Another running game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 1000);
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A write that failed for want of space: SQLite's own code, or the system's reason behind an
// I/O error (a quota, a file-size limit).
bool IsFull(int rc, int sysErr) {
    return (rc & 0xff) == SQLITE_FULL || sysErr == ENOSPC || sysErr == EDQUOT || sysErr == EFBIG;
}

// SQLite reports a write stopped by a file-size limit as a plain I/O error and forgets the
// system's reason while it rolls back: ask the system whether there is room.
bool NoRoomFor(const std::string& path) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
    std::string dir = fs::path(path).parent_path().string();
    struct statvfs vfs {};
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &vfs) != 0) return false;
    return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < (256u << 10);
}

bool IsFull(int rc, int sysErr, const std::string& path) {
    if (IsFull(rc, sysErr)) return true;
    int primary = rc & 0xff;
    return (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && NoRoomFor(path);
}

enum class Verdict { Ours, Empty, Damaged, Unreadable };

struct Inspection {
    Verdict verdict = Verdict::Ours;
    std::string reason;
};

// Whether an open connection holds a store of ours, an empty database that may be set up as
// one, a damaged file or one that is not ours, or a file that cannot be read now (no space for
// the shared-memory index, an I/O error): only damage may set a file aside. Throws StoreError
// when the file is locked by another program.
Inspection Inspect(sqlite3* db, const std::string& path) {
    auto failed = [db](const QueryResult& q) {
        std::string why = q.error;
        if (int sysErr = sqlite3_system_errno(db); sysErr != 0 && !IsDamage(q.rc)) {
            why += std::string(" (") + std::strerror(sysErr) + ")";
        }
        return Inspection{IsDamage(q.rc) ? Verdict::Damaged : Verdict::Unreadable, why};
    };
    auto check = Query(db, "PRAGMA integrity_check");
    if (IsBusy(check.rc)) {
        throw StoreError("The preference store " + path + " is locked by another program: " + check.error);
    }
    if (!check.ok()) return failed(check);
    if (check.rows.size() != 1 || check.rows[0].empty() || check.rows[0][0] != "ok") {
        std::string detail;
        for (size_t i = 0; i < check.rows.size() && i < 2; ++i) {
            if (!check.rows[i].empty()) detail += (detail.empty() ? "" : "; ") + check.rows[i][0];
        }
        return {Verdict::Damaged, "integrity check failed: " + detail};
    }

    auto objects = Query(db, "SELECT count(*) FROM sqlite_schema");
    auto appId = Query(db, "PRAGMA application_id");
    auto version = Query(db, "PRAGMA user_version");
    for (auto* q : {&objects, &appId, &version}) {
        if (!q->ok()) return failed(*q);
        if (q->rows.size() != 1 || q->rows[0].size() != 1) return {Verdict::Damaged, "unreadable database header"};
    }
    if (objects.rows[0][0] == "0" && appId.rows[0][0] == "0") return {Verdict::Empty, {}};
    if (appId.rows[0][0] != std::to_string(SqlitePreferenceStore::kApplicationId)) {
        return {Verdict::Damaged, "not a preference store of this game"};
    }
    if (version.rows[0][0] != std::to_string(SqlitePreferenceStore::kSchemaVersion)) {
        return {Verdict::Damaged, "unknown store version " + version.rows[0][0]};
    }
    // cid, name, type, notnull, default, pk
    auto columns = Query(db, "PRAGMA table_info(prefs)");
    if (!columns.ok()) return failed(columns);
    const Rows expected = {{"0", "key", "TEXT", "1", "", "1"}, {"1", "value", "INTEGER", "1", "", "0"}};
    if (columns.rows != expected) return {Verdict::Damaged, "the table of values has an unexpected layout"};
    return {};
}

// Opens an existing file and inspects it; `db` stays open unless it is damaged or unreadable.
// With `exclusive` the connection keeps its lock and its log index in memory, which reads a
// store on a disk too full for the shared-memory file.
Inspection OpenExisting(const std::string& path, bool exclusive, sqlite3*& db) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        Inspection r{IsDamage(rc) ? Verdict::Damaged : Verdict::Unreadable, OpenFailure(db)};
        CloseDb(db);
        return r;
    }
    Configure(db);
    // Closing a connection folds the write-ahead log into the main file; a file we reject must
    // be set aside as it was found, so that waits until it passed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (exclusive) Query(db, "PRAGMA locking_mode=EXCLUSIVE");
    Inspection r;
    try {
        r = Inspect(db, path);
    } catch (...) {
        CloseDb(db);
        throw;
    }
    if (r.verdict == Verdict::Ours || r.verdict == Verdict::Empty) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    } else {
        CloseDb(db);
    }
    return r;
}

// Makes an empty database a store of ours. False, with the connection's error left for the
// caller, at the first statement that fails.
bool SetUp(sqlite3* db) {
    // WAL keeps readers off the writer's back and makes each commit one appended, synced
    // record.
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "BEGIN IMMEDIATE",
        ("CREATE TABLE IF NOT EXISTS prefs (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) "
         "STRICT, WITHOUT ROWID"),
        "PRAGMA application_id=1416784212",
        "PRAGMA user_version=1",
        "COMMIT",
    };
    static_assert(SqlitePreferenceStore::kApplicationId == 1416784212 && SqlitePreferenceStore::kSchemaVersion == 1,
                  "keep the setup pragmas in step");
    for (const char* sql : setup) {
        if (!Query(db, sql).ok()) {
            if (sqlite3_get_autocommit(db) == 0) Query(db, "ROLLBACK");
            return false;
        }
    }
    return true;
}

// FULL syncs the log on every commit, so a write survives power loss too. A setting of the
// connection: it writes nothing.
void SyncEveryCommit(sqlite3* db) { Query(db, "PRAGMA synchronous=FULL"); }

// Moves a damaged store and its journal files out of the way. Returns the new name.
std::string SetAside(const std::string& path, const std::string& reason) {
    std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    // A log left without its main file goes aside alone.
    if (Exists(path)) fs::rename(path, target, ec);
    if (ec) {
        throw StoreError("The preference store " + path + " is damaged (" + reason +
                         ") and cannot be moved aside: " + ec.message());
    }
    // A leftover log would be replayed into the fresh file: it goes with the damaged one.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) fs::remove(path + suffix, ec);
        if (ec) {
            throw StoreError("The preference store " + path + " was damaged and its file " + path + suffix +
                             " cannot be removed: " + ec.message());
        }
    }
    fs::remove(path + "-shm", ec);  // derived from the log; sqlite rebuilds it
    return target;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    std::string setAside;
    auto setAsideDamaged = [&](std::string reason) {
        reason = OneLine(reason);
        setAside = SetAside(path, reason);
        engine::Log::Error("Preference store " + path + " is damaged (" + reason + "); moved it to " + setAside +
                           " and started a fresh store");
    };

    // Trouble with a side file is not damage of the store: only the side file goes.
    for (const std::string& line : MoveOddSideFiles(path)) engine::Log::Error(line);
    if (std::string reason = DamageBeforeOpen(path, kApplicationId); !reason.empty()) setAsideDamaged(reason);

    bool needsSetUp = true;
    if (Exists(path)) {
        if (::access(path.c_str(), R_OK | W_OK) != 0) {
            throw StoreError("Cannot read and write the preference store " + path + ": " + std::strerror(errno));
        }
        Inspection found = OpenExisting(path, false, db);
        if (found.verdict == Verdict::Unreadable) found = OpenExisting(path, true, db);
        switch (found.verdict) {
            case Verdict::Ours: needsSetUp = false; break;
            case Verdict::Empty: break;
            case Verdict::Damaged: setAsideDamaged(found.reason); break;
            case Verdict::Unreadable:
                throw StoreError("Cannot read the preference store " + path + ": " + OneLine(found.reason));
        }
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, db));
    store->setAside_ = setAside;
    if (!db) {
        store->Create(true);
    } else if (needsSetUp) {
        if (!SetUp(db)) store->SetUpFailed(true);
    }
    if (store->db_) {
        SyncEveryCommit(store->db_);
        store->Prepare();
        store->LoadAll();
    }
    return store;
}

bool SqlitePreferenceStore::Create(bool throwUnlessFull) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = OpenFailure(db);
        int sysErr = db ? sqlite3_system_errno(db) : 0;
        CloseDb(db);
        if (throwUnlessFull && !IsFull(rc, sysErr, path_)) {
            throw StoreError("Cannot create the preference store " + path_ + ": " + why);
        }
        ReportWriteFailure("cannot create the store: " + why, IsFull(rc, sysErr, path_));
        return false;
    }
    Configure(db);
    db_ = db;
    if (!SetUp(db)) return SetUpFailed(throwUnlessFull);
    return true;
}

bool SqlitePreferenceStore::SetUpFailed(bool throwUnlessFull) {
    int rc = sqlite3_extended_errcode(db_);
    int sysErr = sqlite3_system_errno(db_);
    std::string why = OpenFailure(db_);
    CloseDb(db_);
    // Without space the game goes on and keeps what it would save in memory until it can.
    if (throwUnlessFull && !IsFull(rc, sysErr, path_))
        throw StoreError("Cannot set up the preference store " + path_ + ": " + why);
    ReportWriteFailure("cannot set up the store: " + why, IsFull(rc, sysErr, path_));
    return false;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!pending_.empty()) Flush();
    if (writeFailing_) engine::PlayerNotice::Clear(kNoticeSource);
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

void SqlitePreferenceStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            throw StoreError("Cannot use the preference store " + path_ + ": " + sqlite3_errmsg(db_));
        }
    };
    prepare("SELECT value FROM prefs WHERE key = ?1", &select_);
    prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            &upsert_);
}

namespace {
int ClampToInt(sqlite3_int64 v) {
    if (v < INT_MIN) return INT_MIN;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}
}  // namespace

void SqlitePreferenceStore::LoadAll() {
    if (!db_) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            known_[key] = ClampToInt(sqlite3_column_int64(stmt, 1));
        }
    }
    sqlite3_finalize(stmt);
}

bool SqlitePreferenceStore::Read(const std::string& key, int& value) const {
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    bool found = rc == SQLITE_ROW;
    if (found) value = ClampToInt(sqlite3_column_int64(select_, 0));
    std::string error = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (!error.empty()) throw std::runtime_error(error);
    return found;
}

int SqlitePreferenceStore::GetInt(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (db_) {
        try {
            int value = 0;
            if (Read(key, value)) {
                known_[key] = value;
            } else {
                known_.erase(key);
            }
            readFailing_ = false;
            return value;
        } catch (const std::exception& e) {
            ReportReadFailure(std::string("cannot read \"") + key + "\": " + e.what());
        }
    }
    auto it = known_.find(key);
    return it == known_.end() ? 0 : it->second;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    if (pending_.count(key)) return true;
    if (db_) {
        try {
            int value = 0;
            bool found = Read(key, value);
            readFailing_ = false;
            return found;
        } catch (const std::exception& e) {
            ReportReadFailure(std::string("cannot read \"") + key + "\": " + e.what());
        }
    }
    return known_.count(key) != 0;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    pending_[key] = value;
    Flush();
}

void SqlitePreferenceStore::RetryPendingWrites() {
    if (!pending_.empty() || !db_) Flush();
}

bool SqlitePreferenceStore::Flush() {
    if (!db_) {
        if (!Create(false)) return false;
        SyncEveryCommit(db_);
        try {
            Prepare();
        } catch (const StoreError& e) {
            sqlite3_finalize(select_);
            sqlite3_finalize(upsert_);
            select_ = upsert_ = nullptr;
            CloseDb(db_);
            ReportWriteFailure(e.what(), false);
            return false;
        }
        // What the file holds counts for the keys not changed since.
        std::map<std::string, int> mine = std::move(known_);
        known_.clear();
        LoadAll();
        for (auto& [key, value] : mine) known_[key] = value;
    }
    // One autocommit statement per value: each is its own transaction, synced before step
    // returns. A value that cannot be written stays pending, is still what GetInt answers,
    // and is tried again with the next write.
    for (auto it = pending_.begin(); it != pending_.end();) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, it->second);
        int rc = sqlite3_step(upsert_);
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        int extended = sqlite3_extended_errcode(db_);
        int sysErr = sqlite3_system_errno(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!error.empty()) {
            if (sysErr != 0) error += std::string(" (") + std::strerror(sysErr) + ")";
            ReportWriteFailure("cannot save \"" + it->first + "\" = " + std::to_string(it->second) + ": " + error,
                               IsFull(extended, sysErr, path_));
            return false;
        }
        known_[it->first] = it->second;
        it = pending_.erase(it);
    }
    if (writeFailing_) {
        writeFailing_ = false;
        engine::PlayerNotice::Clear(kNoticeSource);
        engine::Log::Info("Preference store " + path_ + ": saving works again");
    }
    return true;
}

void SqlitePreferenceStore::ReportWriteFailure(const std::string& what, bool full) {
    engine::PlayerNotice::Set(kNoticeSource, full ? kDiskFullNotice : kCannotSaveNotice);
    if (writeFailing_) return;
    writeFailing_ = true;
    engine::Log::Error("Preference store " + path_ + ": " + OneLine(what) +
                       "; keeping unsaved values in memory and trying again");
}

void SqlitePreferenceStore::ReportReadFailure(const std::string& what) const {
    if (readFailing_) return;
    readFailing_ = true;
    engine::Log::Error("Preference store " + path_ + ": " + OneLine(what));
}

}  // namespace platform
