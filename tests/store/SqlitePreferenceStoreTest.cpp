/*
 * Checks the preference store against real database files in a temporary folder. Most tests write
 * through the store, destroy it and open the same path again, so the second round of reads has to
 * come from disk. Raw SQLite connections stand in for other programs: they build files the store
 * did not write, hold the write lock or change rows behind its back. Captured log lines show how
 * often the store reports an error. One store must be gone before the next is opened, which the
 * tests arrange with a block scope or reset().
 */
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
using platform::StoreError;
namespace fs = std::filesystem;

namespace {

// Keeps only the lines of level Error, in the order they were logged, so tests can count errors
// whatever else was logged.
std::vector<engine::LogLine> Errors(const engine::LogCapture& capture) {
    std::vector<engine::LogLine> out;
    for (auto& line : capture.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line);
    }
    return out;
}

// Runs statements on a database file directly, to build files the store did not write.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text is copied before sqlite3_free, and the connection is closed before the result is
    // checked, so a failing statement leaks nothing. err stays null on success.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::set<std::string> RawKeys(const std::string& path) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    // EXPECT, not ASSERT: a fatal assertion can only be used in a function returning void.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    // stmt is null when the prepare failed, and the loop is then skipped.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        // Built from pointer and length, so the key is taken byte for byte and not cut at a
        // terminator.
        keys.emplace(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

// A real store of many keys, closed so that everything sits in the main file.
void WriteBigStore(const std::string& path) {
    auto store = SqlitePreferenceStore::Open(path);
    // Values run from 100 to 3099, so no key holds the 0 that an absent key reads as. The damage
    // tests also rely on the size: 3000 keys of at least 15 characters make well over 45000 bytes.
    for (int i = 0; i < 3000; ++i) store->SetInt("RecordScoreC0_" + std::to_string(i), 100 + i);
}

// Gives each test its own folder and silences the log's stderr output. Player notices outlive a
// store, so they are cleared afterwards to keep one test's notice out of the next.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::PlayerNotice::ClearAll();
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string path = dir.File("prefs.sqlite3");
};

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopen) {
    // "zero" is here because GetInt gives 0 for a missing key too; only HasKey tells the two
    // apart.
    const std::vector<std::pair<std::string, int>> values = {
        {"SelStyle", 2}, {"RecordScoreC0_12", 7}, {"SelPage2", -3}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0},
    };
    engine::LogCapture log;
    {
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(store->GetInt("SelStyle"), 0);
        EXPECT_FALSE(store->HasKey("SelStyle"));
        for (auto& [key, value] : values) store->SetInt(key, value);
        store->SetInt("SelStyle", 1);  // overwrite
        EXPECT_EQ(store->GetInt("SelStyle"), 1);
        EXPECT_EQ(store->GetInt("SelPage2"), -3);
        EXPECT_TRUE(store->HasKey("zero"));
        EXPECT_EQ(store->GetInt("never written"), 0);
    }
    auto store = SqlitePreferenceStore::Open(path);
    for (auto& [key, value] : values) {
        // The list still says 2 for SelStyle, but the overwrite with 1 came last and must be what
        // was saved.
        EXPECT_EQ(store->GetInt(key), key == "SelStyle" ? 1 : value) << key;
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->GetInt("never written"), 0);
    EXPECT_FALSE(store->HasKey("never written"));
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(StoreTest, KeysWithQuotesAndSqlCharactersAreStoredVerbatim) {
    // Quotes, statement ends, LIKE and GLOB wildcards, parameter markers, and keys that differ
    // only in case or in a space at either end.
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "a%b", "a_b", "*", "?1", ":name", "Key", "key", "key ",
        " key", "\\",         "\xe6\x97\xa5\xe6\x9c\xac",  "",
    };
    {
        auto store = SqlitePreferenceStore::Open(path);
        // Numbered from 1, so each key has its own value and none has the 0 of an unwritten key.
        // Two keys merged into one would show up as a wrong number.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
    }
    EXPECT_EQ(RawKeys(path), std::set<std::string>(keys.begin(), keys.end()));

    auto store = SqlitePreferenceStore::Open(path);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    // Look-alikes of stored keys were never written: no pattern matching, no unescaping.
    for (const char* other : {"it''s", "KEY", "aXb", "%", "a\\_b", "?2"}) EXPECT_EQ(store->GetInt(other), 0) << other;
}

// One way to spoil a store: make leaves the damaged file at the given path. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct DamagedCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};
// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    GetParam().make(path);
    const std::string damaged = ReadFile(path);
    // An empty file would not do as damage, since the store takes one as new.
    ASSERT_FALSE(damaged.empty());

    // The stamp must be UTC even where local time differs.
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv and unsetenv may invalidate the pointer getenv returned.
    std::string savedTz = oldTz ? oldTz : "";
    // POSIX counts the offset west of Greenwich, so -9 means nine hours ahead of UTC. A stamp in
    // local time would be 32400 seconds off, far outside the one second allowed below.
    setenv("TZ", "JST-9", 1);  // POSIX form: needs no time zone files
    tzset();
    std::time_t before = std::time(nullptr);

    engine::LogCapture log;
    std::unique_ptr<SqlitePreferenceStore> store;
    ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(path));
    std::time_t after = std::time(nullptr);
    // The zone belongs to the whole process, so it is put back before the assertions below can end
    // the test.
    if (oldTz) setenv("TZ", savedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();

    auto errors = Errors(log);
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(path), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(store->SetAsidePath()), std::string::npos) << errors[0].text;

    std::smatch m;
    // Kept in a named string because the match results point into it.
    const std::string aside = store->SetAsidePath();
    // Group 1 is the original path, group 2 the time stamp; a trailing number such as "-1" is
    // allowed but not required.
    ASSERT_TRUE(std::regex_match(aside, m, std::regex(R"((.*)\.corrupt-(\d{8}T\d{6})(-\d+)?)"))) << aside;
    EXPECT_EQ(m[1].str(), path);
    std::tm tm{};
    ASSERT_NE(strptime(m[2].str().c_str(), "%Y%m%dT%H%M%S", &tm), nullptr);
    // timegm reads the fields as UTC, where mktime would apply the local zone.
    std::time_t stamped = timegm(&tm);
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, after + 1);
    EXPECT_EQ(ReadFile(aside), damaged) << "the damaged file must be kept as it was";
    EXPECT_NE(engine::PlayerNotice::Text().find(fs::path(aside).filename().string()), std::string::npos)
        << "the player is told where the old file went: " << engine::PlayerNotice::Text();

    // The big-store cases had 105 under this key; 0 shows that nothing was carried over from the
    // damaged file.
    EXPECT_EQ(store->GetInt("RecordScoreC0_5"), 0);
    store->SetInt("SelStyle", 2);
    // Closed first: assigning the result of Open directly would open the new store while the old
    // one was still alive.
    store.reset();

    engine::LogCapture reopenLog;
    store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("SelStyle"), 2);
    // The path speaks of this opening only, not of the earlier one that moved a file.
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_TRUE(Errors(reopenLog).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        DamagedCase{"TextFile", [](const std::string& p) { WriteFile(p, "SelStyle=2\nthis is not a database\n"); }},
        DamagedCase{"TruncatedStore",
                    [](const std::string& p) {
                        WriteBigStore(p);
                        // The header survives but promises more pages than the file now has.
                        fs::resize_file(p, fs::file_size(p) / 2);
                    }},
        DamagedCase{"GarbledStore",
                    [](const std::string& p) {
                        WriteBigStore(p);
                        // The overwritten stretch is 6000 bytes starting a third of the way in, so
                        // the file must be at least 9000 bytes long for the loop to stay inside
                        // it.
                        std::string bytes = ReadFile(p);
                        // Scribble over the middle pages of the table, past the header page.
                        for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 6000; ++i) bytes[i] = '\x5a';
                        WriteFile(p, bytes);
                    }},
        DamagedCase{"OtherSchema",
                    [](const std::string& p) {
                        // A sound SQLite database, but with somebody else's table.
                        RawSql(p,
                               "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                    }},
        DamagedCase{"OurIdButOtherLayout",
                    [](const std::string& p) {
                        // The application id matches, yet the columns are k and v instead of key
                        // and value, so the id alone must not be enough.
                        RawSql(p, "PRAGMA application_id=" + std::to_string(SqlitePreferenceStore::kApplicationId) +
                                      "; PRAGMA user_version=1; CREATE TABLE prefs (k TEXT, v TEXT);");
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, WriteAheadLogGoesAsideWithTheDamagedFile) {
    WriteBigStore(path);
    {
        // A later write that sits only in the write-ahead log, as after a crash.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Without this, closing the last connection would fold the log into the main file and
        // delete it, leaving nothing to test.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db, "UPDATE prefs SET value = 7 WHERE key = 'RecordScoreC0_2999'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // Proves the setup worked: the update is still in the log.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    std::string bytes = ReadFile(path);
    for (size_t i = 0; i < 100; ++i) bytes[i] = '\x11';  // the header page is gone
    WriteFile(path, bytes);

    engine::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(Errors(log).size(), 1u);
    EXPECT_TRUE(fs::exists(store->SetAsidePath() + "-wal")) << "the log goes with the file it belongs to";
    store->SetInt("SelStyle", 1);
    store.reset();

    engine::LogCapture reopenLog;
    store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(Errors(reopenLog).empty());
    EXPECT_EQ(store->GetInt("SelStyle"), 1);
}

TEST_F(StoreTest, EmptyFileIsTakenAsANewStore) {
    WriteFile(path, "");
    engine::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("SelSound", 1);
    EXPECT_EQ(store->GetInt("SelSound"), 1);
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(StoreTest, UnwritablePlaceIsAClearErrorNotACrash) {
    // Tests may run as root, which permission bits do not stop: use paths that cannot exist.
    WriteFile(dir.File("plain-file"), "x");
    // In both paths a parent is not a directory: /dev/null is a device, plain-file a regular file.
    // That stops root as well.
    for (const std::string& bad : {std::string("/dev/null/x/prefs.sqlite3"), dir.File("plain-file/prefs.sqlite3")}) {
        try {
            SqlitePreferenceStore::Open(bad);
            ADD_FAILURE() << "opened " << bad;
        } catch (const StoreError& e) {
            std::string text = e.what();
            EXPECT_NE(text.find(bad), std::string::npos) << text;
            EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
        }
    }
}

TEST_F(StoreTest, WriteThatFailsIsKeptAndSavedWithTheNextWrite) {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("RecordCountC0_0", 1);

    // Another program holds the write lock longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once instead of at the first write, so the store's writes
    // below fail while reads still work.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        store->SetInt("RecordCountC0_0", 2);
        store->SetInt("RecordScoreC0_0", 50);
        ASSERT_EQ(Errors(log).size(), 1u) << "a failing store reports once, not once per call";
        EXPECT_NE(Errors(log)[0].text.find("RecordCountC0_0"), std::string::npos) << Errors(log)[0].text;
    }
    // Reads must give the new values although neither has reached the file.
    EXPECT_EQ(store->GetInt("RecordCountC0_0"), 2);
    EXPECT_EQ(store->GetInt("RecordScoreC0_0"), 50);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // A write to a different key has to carry the two held-back ones with it; the lock was
    // released just above.
    store->SetInt("SelStyle", 1);
    store.reset();
    store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("RecordCountC0_0"), 2);
    EXPECT_EQ(store->GetInt("RecordScoreC0_0"), 50);
    EXPECT_EQ(store->GetInt("SelStyle"), 1);
}

TEST_F(StoreTest, ValuesPastAnIntReadAsItsLimitsAlsoWhenReadsFail) {
    {
        auto store = SqlitePreferenceStore::Open(path);
        // The rows must exist first, since the UPDATE statements below change nothing for a
        // missing key.
        store->SetInt("big", 1);
        store->SetInt("small", 1);
    }
    // Another program wrote values an int cannot hold.
    RawSql(path,
           "UPDATE prefs SET value = 99999999999 WHERE key = 'big';"
           "UPDATE prefs SET value = -99999999999 WHERE key = 'small';");
    auto store = SqlitePreferenceStore::Open(path);

    // Then it took the table away: the store answers from what it loaded at open.
    RawSql(path, "DROP TABLE prefs;");
    engine::LogCapture log;
    // 99999999999 is beyond INT_MAX (2147483647) and must be clamped, not wrapped to some other
    // number.
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
    EXPECT_EQ(Errors(log).size(), 1u) << "the failing reads are reported once";
}

TEST_F(StoreTest, WritesAcknowledgedBeforeAKillAreAllThere) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto store = SqlitePreferenceStore::Open(path);
        for (int i = 0; i < 10000000; ++i) {
            // The order matters: both writes return before i goes into the pipe, so a number the
            // parent reads vouches for k<i> and for the counter.
            store->SetInt("k" + std::to_string(i), i * 3 + 1);
            store->SetInt("counter", i);
            // _exit keeps the forked child from running the test program's own exit handlers.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(2);  // never reached in time: the parent kills long before
    }
    // While the parent held a write end, read would never report the end of the pipe and the loop
    // below would not finish.
    close(fds[1]);

    int last = -1;
    int index = 0;
    bool killed = false;
    // Goes on after the kill until the pipe is drained, so last is the final acknowledgement sent,
    // not just 300.
    while (read(fds[0], &index, sizeof index) == sizeof index) {
        EXPECT_EQ(index, last + 1);
        last = index;
        if (!killed && last == 300) {
            // SIGKILL cannot be caught, so the store gets no chance to flush or close.
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    ASSERT_GE(last, 300);

    engine::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(Errors(log).empty());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i)), i * 3 + 1) << "k" << i;
    // The write after the last acknowledgement may or may not have landed; nothing later can.
    EXPECT_GE(store->GetInt("counter"), last);
    EXPECT_LE(store->GetInt("counter"), last + 1);
    // With last = 305 the child may have written k306 and counter 306 before dying, but k307 would
    // have needed acknowledgement 306 first.
    EXPECT_FALSE(store->HasKey("k" + std::to_string(last + 2)));
}

}  // namespace
