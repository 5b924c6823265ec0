#include "platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "engine/SafeFile.h"
#include "platform/StoreFiles.h"
#include "platform/StoreVfs.h"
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

enum class Verdict { Ours, Empty, Newer, Damaged, Unreadable };

struct Inspection {
    Verdict verdict = Verdict::Ours;
    std::string reason;
};

// Whether an open connection holds a store of ours, an empty database that may be set up as
// one, a store of a newer version, a damaged file or one that is not ours, or a file that
// cannot be read now (no space for the shared-memory index, an I/O error): only damage may
// set a file aside. Throws StoreError when the file is locked by another program.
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
    const long long storeVersion = std::atoll(version.rows[0][0].c_str());
    if (storeVersion > SqlitePreferenceStore::kSchemaVersion) {
        return {Verdict::Newer, "saved by a newer version of the game (store version " + version.rows[0][0] + ")"};
    }
    if (storeVersion != SqlitePreferenceStore::kSchemaVersion) {
        return {Verdict::Damaged, "unknown store version " + version.rows[0][0]};
    }
    // cid, name, type, notnull, default, pk
    auto columns = Query(db, "PRAGMA table_info(prefs)");
    if (!columns.ok()) return failed(columns);
    const Rows expected = {{"0", "key", "TEXT", "1", "", "1"}, {"1", "value", "INTEGER", "1", "", "0"}};
    if (columns.rows != expected) return {Verdict::Damaged, "the table of values has an unexpected layout"};
    return {};
}

enum class Access {
    ReadWrite,
    // Keeps the lock and the log index in memory, which reads a store on a disk too full for
    // the shared-memory file.
    Exclusive,
    ReadOnly,
    // Reads the main file alone, for a folder where not even the side files can be made; only
    // taken when there is no write-ahead log to miss.
    Immutable,
};

// A URI names the file for the immutable open: the characters a URI gives meaning to are
// escaped.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Opens an existing file and inspects it; `db` stays open unless it is damaged or unreadable.
Inspection OpenExisting(const std::string& path, const char* vfs, Access access, sqlite3*& db) {
    const bool readOnly = access == Access::ReadOnly || access == Access::Immutable;
    const std::string name = access == Access::Immutable ? FileUri(path) : path;
    int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (access == Access::Immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
    if (rc != SQLITE_OK) {
        Inspection r{IsDamage(rc) ? Verdict::Damaged : Verdict::Unreadable, OpenFailure(db)};
        CloseDb(db);
        return r;
    }
    Configure(db);
    // Closing a connection folds the write-ahead log into the main file; a file we reject must
    // be set aside as it was found, so that waits until it passed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (access == Access::Exclusive) Query(db, "PRAGMA locking_mode=EXCLUSIVE");
    Inspection r;
    try {
        r = Inspect(db, path);
    } catch (...) {
        CloseDb(db);
        throw;
    }
    if (r.verdict == Verdict::Ours || r.verdict == Verdict::Empty) {
        if (!readOnly) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    } else if (r.verdict == Verdict::Newer) {
        Query(db, "PRAGMA query_only=1");  // the newer game's file is left as it was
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

// A place the store cannot be made in or written to, as against a failing disk.
bool IsReadOnlyPlace(int rc, int sysErr) {
    return (rc & 0xff) == SQLITE_READONLY || sysErr == EROFS || sysErr == EACCES || sysErr == EPERM;
}

bool HasLogData(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

void SyncDirectoryOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int ClampToInt(sqlite3_int64 v) {
    if (v < INT_MIN) return INT_MIN;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    if (path.size() > kMaxPathBytes) {
        throw StoreError("The preference store's path " + path.substr(0, 60) + "... is " + std::to_string(path.size()) +
                         " bytes long; SQLite takes paths of at most " + std::to_string(kMaxPathBytes) +
                         " bytes: choose a data directory with a shorter path (--data-dir).");
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, std::make_unique<StoreVfs>()));
    store->OpenFiles();
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, std::unique_ptr<StoreVfs> vfs)
    : path_(std::move(path)), vfs_(std::move(vfs)) {}

void SqlitePreferenceStore::NoteMovedAside(const std::string& target) {
    setAside_ = target;
    engine::PlayerNotice::Set(kFileNoticeSource, kSetAsideNotice + fs::path(target).filename().string());
}

void SqlitePreferenceStore::SetAsideDamaged(const std::string& why) {
    std::string reason = OneLine(why);
    std::string target = SetAside(path_, reason);
    engine::Log::Error("Preference store " + path_ + " is damaged (" + reason + "); moved it to " + target +
                       " and started a fresh store");
    NoteMovedAside(target);
}

void SqlitePreferenceStore::UseReadOnly(const char* notice, const std::string& why) {
    readOnly_ = true;
    engine::PlayerNotice::Set(kFileNoticeSource, notice);
    engine::Log::Error("Preference store " + path_ + ": " + OneLine(why) + "; reading it only, changes stay in memory");
}

void SqlitePreferenceStore::OpenFiles() {
    // A new store that a kill stopped while it was being set up under its temporary name.
    engine::RemoveStaleTemporaries(fs::path(path_).parent_path().string(), fs::path(path_).filename().string());
    // Trouble with a side file is not damage of the store: only the side file goes.
    OddFiles odd = MoveAsideOddFiles(path_);
    for (const std::string& line : odd.lines) engine::Log::Error(line);
    if (!odd.mainMovedTo.empty()) NoteMovedAside(odd.mainMovedTo);
    if (std::string reason = DamageBeforeOpen(path_, kApplicationId); !reason.empty()) SetAsideDamaged(reason);

    if (!Exists(path_)) {
        Create(true);
        Ready();
        return;
    }
    if (::access(path_.c_str(), R_OK) != 0) {
        throw StoreError("Cannot read the preference store " + path_ + ": " + std::strerror(errno));
    }
    const bool writable = ::access(path_.c_str(), W_OK) == 0;
    const std::string cannotWrite = writable ? "" : std::strerror(errno);

    // A read that fails is tried again by the file layer and then with a fresh connection;
    // what the check calls damage counts only when every read behind it worked.
    Inspection found;
    Access access = Access::ReadWrite;
    bool clean = false;
    for (int attempt = 0; attempt < StoreVfs::kReadAttempts; ++attempt) {
        const uint64_t failedBefore = vfs_->FailedReads();
        std::vector<Access> ways = {Access::ReadOnly};
        if (writable) ways = {Access::ReadWrite, Access::Exclusive, Access::ReadOnly};
        if (!HasLogData(path_)) ways.push_back(Access::Immutable);
        for (Access way : ways) {
            access = way;
            found = OpenExisting(path_, vfs_->Name(), way, db_);
            if (found.verdict != Verdict::Unreadable) break;
        }
        clean = vfs_->FailedReads() == failedBefore;
        if (found.verdict != Verdict::Damaged && found.verdict != Verdict::Unreadable) break;
        if (found.verdict == Verdict::Damaged && clean) break;
    }

    const bool readOnlyOpen = access == Access::ReadOnly || access == Access::Immutable;
    switch (found.verdict) {
        case Verdict::Ours:
            if (readOnlyOpen) {
                UseReadOnly(kReadOnlyPlaceNotice,
                            "cannot be written (" + (writable ? "its folder cannot be written" : cannotWrite) + ")");
            }
            break;
        case Verdict::Empty:
            CloseDb(db_);
            if (readOnlyOpen) {
                UseReadOnly(kReadOnlyPlaceNotice, "an empty file that cannot be set up");
            } else {
                // Nothing in it to keep: a store is made in its place as on a first start.
                ::unlink(path_.c_str());
                Create(true);
            }
            break;
        case Verdict::Newer: UseReadOnly(kNewerVersionNotice, found.reason); break;
        case Verdict::Damaged:
        case Verdict::Unreadable:
            if (clean && found.verdict == Verdict::Damaged) {
                SetAsideDamaged(found.reason);
                Create(true);
            } else if (clean) {
                throw StoreError("Cannot read the preference store " + path_ + ": " + OneLine(found.reason));
            } else {
                CloseDb(db_);
                UseReadOnly(kUnreadableNotice, "cannot be read (" + found.reason + ")");
            }
            break;
    }
    Ready();
}

void SqlitePreferenceStore::Ready() {
    if (!db_) return;
    if (!readOnly_) SyncEveryCommit(db_);
    try {
        Prepare();
    } catch (const StoreError& e) {
        // A newer version's table may not be one this game can read.
        if (!readOnly_) throw;
        engine::Log::Error(e.what());
        sqlite3_finalize(select_);
        select_ = nullptr;
        CloseDb(db_);
        return;
    }
    LoadAll();
}

bool SqlitePreferenceStore::Create(bool throwUnlessFull) {
    auto failed = [&](int rc, int sysErr, const std::string& why) {
        const bool full = IsFull(rc, sysErr, path_);
        const bool readOnlyPlace = IsReadOnlyPlace(rc, sysErr);
        if (throwUnlessFull && !full && !readOnlyPlace) {
            throw StoreError("Cannot create the preference store " + path_ + ": " + why);
        }
        ReportWriteFailure("cannot create the store: " + why, full, readOnlyPlace);
        return false;
    };
    // The store is made whole under a name of its own and then given its name, which fails
    // if another copy of the game got there first: no copy ever sees a store half set up, and
    // no rollback journal of ours ever sits beside the store.
    std::string temp = path_ + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        return failed(SQLITE_CANTOPEN, err, std::strerror(err));
    }
    ::close(fd);
    auto removeTemp = [&temp] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((temp + suffix).c_str());
    };
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, vfs_->Name());
    if (rc == SQLITE_OK) {
        Configure(db);
        SyncEveryCommit(db);
    }
    if (rc != SQLITE_OK || !SetUp(db)) {
        int code = db ? sqlite3_extended_errcode(db) : rc;
        int sysErr = db ? sqlite3_system_errno(db) : 0;
        std::string why = OpenFailure(db);
        CloseDb(db);
        removeTemp();
        return failed(code, sysErr, why);
    }
    CloseDb(db);  // folds its log into the file
    const bool named = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0;
    const int nameErr = errno;
    removeTemp();
    if (!named && nameErr != EEXIST) return failed(SQLITE_CANTOPEN, nameErr, std::strerror(nameErr));
    SyncDirectoryOf(path_);

    rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, vfs_->Name());
    if (rc != SQLITE_OK) {
        int sysErr = db ? sqlite3_system_errno(db) : 0;
        std::string why = OpenFailure(db);
        CloseDb(db);
        return failed(rc, sysErr, why);
    }
    Configure(db);
    if (!named) {
        // Another copy made it a moment ago: it must be a store like this one's.
        Inspection found = Inspect(db, path_);
        if (found.verdict != Verdict::Ours) {
            CloseDb(db);
            return failed(SQLITE_CANTOPEN, 0, "another program made " + path_ + " at the same time: " + found.reason);
        }
    }
    db_ = db;
    return true;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!pending_.empty()) Flush();
    if (writeFailing_) engine::PlayerNotice::Clear(kNoticeSource);
    sqlite3_finalize(select_);
    for (sqlite3_stmt* stmt : changes_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

void SqlitePreferenceStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            throw StoreError("Cannot use the preference store " + path_ + ": " + sqlite3_errmsg(db_));
        }
    };
    prepare("SELECT value FROM prefs WHERE key = ?1", &select_);
    if (readOnly_) return;
    // Each change reads the stored value and writes the new one in one statement, inside the
    // write lock, so another game's change between the two cannot be lost.
    prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            &changes_[static_cast<int>(Change::Set)]);
    prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = max(value, excluded.value)",
        &changes_[static_cast<int>(Change::Raise)]);
    prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, min(1, ?2)) ON CONFLICT (key) DO UPDATE SET value = "
        "CASE WHEN value < 0 THEN min(1, ?2) WHEN value < ?2 THEN value + 1 ELSE value END",
        &changes_[static_cast<int>(Change::Increment)]);
}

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

int SqlitePreferenceStore::WithPending(const std::string& key, int value) const {
    for (const Pending& p : pending_) {
        if (p.key != key) continue;
        switch (p.change) {
            case Change::Set: value = p.value; break;
            case Change::Raise: value = std::max(value, p.value); break;
            case Change::Increment:
                value = std::max(value, 0);
                if (value < p.value) ++value;
                break;
        }
    }
    return value;
}

int SqlitePreferenceStore::GetInt(const std::string& key) const {
    int value = 0;
    bool read = false;
    if (db_ && select_) {
        try {
            if (Read(key, value)) {
                known_[key] = value;
            } else {
                known_.erase(key);
            }
            readFailing_ = false;
            read = true;
        } catch (const std::exception& e) {
            ReportReadFailure(std::string("cannot read \"") + key + "\": " + e.what());
        }
    }
    if (!read) {
        auto it = known_.find(key);
        value = it == known_.end() ? 0 : it->second;
    }
    return WithPending(key, value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    for (const Pending& p : pending_) {
        if (p.key == key) return true;
    }
    if (db_ && select_) {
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

void SqlitePreferenceStore::Queue(Change change, const std::string& key, int value) {
    // A value set replaces whatever was waiting for its key.
    if (change == Change::Set) {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; }),
                       pending_.end());
    }
    pending_.push_back({change, key, value});
    Flush();
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) { Queue(Change::Set, key, value); }

int SqlitePreferenceStore::RaiseInt(const std::string& key, int value) {
    Queue(Change::Raise, key, value);
    return GetInt(key);
}

int SqlitePreferenceStore::IncrementInt(const std::string& key, int limit) {
    Queue(Change::Increment, key, limit);
    return GetInt(key);
}

void SqlitePreferenceStore::RetryPendingWrites() {
    if (!pending_.empty() || !db_) Flush();
}

bool SqlitePreferenceStore::Flush() {
    if (readOnly_) return false;
    if (!db_) {
        if (!Create(false)) return false;
        SyncEveryCommit(db_);
        try {
            Prepare();
        } catch (const StoreError& e) {
            sqlite3_finalize(select_);
            select_ = nullptr;
            for (sqlite3_stmt*& stmt : changes_) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
            }
            CloseDb(db_);
            ReportWriteFailure(e.what(), false, false);
            return false;
        }
        // What the file holds counts for the keys not changed since.
        std::map<std::string, int> mine = std::move(known_);
        known_.clear();
        LoadAll();
        for (auto& [key, value] : mine) known_[key] = value;
    }
    if (pending_.empty()) return true;
    // Every waiting change in one transaction, synced before COMMIT returns: all of them land
    // or none does, and the ones that did not stay pending, are still what GetInt answers, and
    // are tried again with the next change.
    auto fail = [this](const std::string& what) {
        std::string error = sqlite3_errmsg(db_);
        int extended = sqlite3_extended_errcode(db_);
        int sysErr = sqlite3_system_errno(db_);
        if (sqlite3_get_autocommit(db_) == 0) Query(db_, "ROLLBACK");
        if (sysErr != 0) error += std::string(" (") + std::strerror(sysErr) + ")";
        ReportWriteFailure(what + ": " + error, IsFull(extended, sysErr, path_), IsReadOnlyPlace(extended, sysErr));
        return false;
    };
    if (!Query(db_, "BEGIN IMMEDIATE").ok()) return fail("cannot save \"" + pending_.front().key + "\"");
    std::map<std::string, int> written;
    for (const Pending& p : pending_) {
        sqlite3_stmt* stmt = changes_[static_cast<int>(p.change)];
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, p.key.data(), static_cast<int>(p.key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, p.value);
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return fail("cannot save \"" + p.key + "\" = " + std::to_string(p.value));
        written[p.key] = 0;
    }
    for (auto& [key, value] : written) {
        try {
            Read(key, value);
        } catch (const std::exception&) {
            return fail("cannot read back \"" + key + "\"");
        }
    }
    if (!Query(db_, "COMMIT").ok()) return fail("cannot save \"" + pending_.front().key + "\"");
    for (auto& [key, value] : written) known_[key] = value;
    pending_.clear();
    if (writeFailing_) {
        writeFailing_ = false;
        engine::PlayerNotice::Clear(kNoticeSource);
        engine::Log::Info("Preference store " + path_ + ": saving works again");
    }
    return true;
}

void SqlitePreferenceStore::ReportWriteFailure(const std::string& what, bool full, bool readOnlyPlace) {
    engine::PlayerNotice::Set(kNoticeSource, full            ? kDiskFullNotice
                                             : readOnlyPlace ? kReadOnlyPlaceNotice
                                                             : kCannotSaveNotice);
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
