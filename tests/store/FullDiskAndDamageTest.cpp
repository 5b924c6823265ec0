// The store on a full disk, with damage SQLite itself would not notice, and with side files
// that are not what they should be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> ErrorTexts(const engine::LogCapture& capture) {
    std::vector<std::string> out;
    for (auto& line : capture.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

void Exec(sqlite3* db, const std::string& sql) {
    // sqlite3_exec allocates the message on failure and leaves ownership with the caller, so it is
    // copied before it is freed. The ASSERT at the end returns from this helper alone; a caller
    // runs on with a failure already recorded.
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Writes rows through a connection that leaves them in the write-ahead log, as a crash does.
void WriteIntoLogOnly(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the main file and deletes it.
    // Switching that off is what leaves the rows in the -wal file after the close below.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, sql);
    sqlite3_close(db);
    // Proves the setup itself: with an empty log, the tests built on this helper would pass
    // without testing anything.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// A store whose last 32 records sit only in its write-ahead log.
void StoreWithRecordsInItsLog(const std::string& path) {
    // The temporary store is destroyed at the end of this statement, so the prefs table exists and
    // the store is gone before the raw connection adds its rows.
    SqlitePreferenceStore::Open(path)->SetInt("SelStyle", 1);
    std::string sql = "BEGIN;";
    // Values run from 100 to 131, none of them 0, so a record read from the log can be told from a
    // missing key, which reads as 0.
    for (int i = 0; i < 32; ++i) {
        sql += "INSERT INTO prefs VALUES ('RecordScoreC0_" + std::to_string(i) + "', " + std::to_string(100 + i) + ");";
    }
    WriteIntoLogOnly(path, sql + "COMMIT;");
}

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The notice is shared by the whole process. Clearing it on both sides of a test keeps one
        // test's full disk from showing up in the next one's checks.
        engine::PlayerNotice::ClearAll();
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::PlayerNotice::ClearAll();
    }
};

// A small filesystem of its own, which a test can fill; needs the right to mount (root).
class SmallDisk {
public:
    // The mount is tried only as root. It covers the directory made by dir_, which must therefore
    // be constructed first; a failed mount leaves mounted_ false, and the tests then skip.
    SmallDisk() { mounted_ = geteuid() == 0 && ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, "size=2m") == 0; }
    ~SmallDisk() {
        // Runs before dir_ is destroyed, so the mount is gone when the directory's own cleanup
        // starts. MNT_DETACH lets the unmount succeed even if a file on it is still open.
        if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string File(const std::string& name) const { return dir_.File(name); }
    void Fill() {
        std::FILE* f = std::fopen(File("filler").c_str(), "w");
        std::vector<char> block(4096, 'x');
        // fwrite alone may only fill the stdio buffer and report success. Flushing after every
        // 4096 bytes makes the filesystem answer each time, so the loop ends at the first block
        // that no longer fits.
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        std::fclose(f);
    }
    void Free() { fs::remove(File("filler")); }

private:
    TempDir dir_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, StoreOpensOnAFullDiskKeepsWritesAndSavesThemOnceThereIsSpace) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small filesystem here; the file-size limit test covers it";
    const std::string path = disk.File("prefs.sqlite3");
    // Saved while there is still room, so 40 is on disk and a full disk must not hide it later.
    SqlitePreferenceStore::Open(path)->SetInt("RecordRunMaxC0", 40);
    disk.Fill();

    engine::LogCapture log;
    std::unique_ptr<SqlitePreferenceStore> store;
    ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(path));
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 40);
    EXPECT_EQ(engine::PlayerNotice::Text(), "");
    for (int i = 0; i < 200; ++i) {
        store->SetInt("RecordScoreC0_" + std::to_string(i), 10 + i);
        EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 40);  // reads that work do not end the streak
    }
    // 10 + 7 = 17, a value that was set after the disk filled up and has to be readable whether or
    // not it reached the file.
    EXPECT_EQ(store->GetInt("RecordScoreC0_7"), 17);
    EXPECT_EQ(ErrorTexts(log).size(), 1u) << "one line for the whole failing streak";
    EXPECT_EQ(engine::PlayerNotice::Text(), SqlitePreferenceStore::kDiskFullNotice);
    EXPECT_GT(store->PendingWrites(), 0u);

    disk.Free();
    // Asks for the save directly, with no new value to write; the first-start test below gets
    // there through an ordinary SetInt instead.
    store->RetryPendingWrites();
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(engine::PlayerNotice::Text(), "");
    // The old store must go first. Assigning straight over it would run Open while it still
    // existed, and the values below are meant to come from disk, not from its memory.
    store.reset();
    store = SqlitePreferenceStore::Open(path);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(store->GetInt("RecordScoreC0_" + std::to_string(i)), 10 + i) << i;
}

TEST_F(FullDiskTest, FirstStartOnAFullDiskPlaysAndCreatesTheStoreLater) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small filesystem here; the file-size limit test covers it";
    // Filled before any store exists, so Open has neither a file to read nor room to create one.
    disk.Fill();
    const std::string path = disk.File("prefs.sqlite3");
    engine::LogCapture log;
    std::unique_ptr<SqlitePreferenceStore> store;
    ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(path));
    EXPECT_EQ(engine::PlayerNotice::Text(), SqlitePreferenceStore::kDiskFullNotice);
    store->SetInt("SelStyle", 2);
    store->SetInt("RecordRunMaxC0", 3);
    EXPECT_EQ(store->GetInt("SelStyle"), 2);
    // The failed creation and the two writes after it count as one streak, hence one line and not
    // three.
    EXPECT_EQ(ErrorTexts(log).size(), 1u);

    disk.Free();
    // An ordinary write after space returns also carries the earlier ones: the reopened store must
    // hold SelStyle and RecordRunMaxC0 as well as this key.
    store->SetInt("SelSound", 1);
    EXPECT_EQ(engine::PlayerNotice::Text(), "");
    store.reset();
    store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("SelStyle"), 2);
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 3);
    EXPECT_EQ(store->GetInt("SelSound"), 1);
}

// A file-size limit (ulimit -f) makes every write past it fail, as a full disk does; without
// the signal ignored it would kill the process. Runs in a child: the limit is process-wide.
TEST_F(FullDiskTest, FileSizeLimitIsAFullDiskNotADeath) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    SqlitePreferenceStore::Open(path)->SetInt("RecordRunMaxC0", 40);
    // A second directory without a store, so the child also goes through a first start under the
    // limit.
    TempDir other;
    const std::string fresh = other.File("prefs.sqlite3");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both zero, so writes to regular files fail at any offset,
        // including those that would only overwrite existing bytes.
        rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        // Assertions made in the child would not reach the parent's test result, so the outcomes
        // are packed into the exit status, one bit per check with the first check highest. With
        // four checks, a failure of the second alone gives 4, and 0 means that all passed.
        auto check = [&failures](bool ok) { failures = failures * 2 + (ok ? 0 : 1); };
        try {
            auto store = SqlitePreferenceStore::Open(path);
            check(store->GetInt("RecordRunMaxC0") == 40);
            for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
            // Fifty different keys were set and none could be saved, so exactly 50 wait.
            check(store->GetInt("k49") == 49 && store->PendingWrites() == 50);
            check(engine::PlayerNotice::Text() == SqlitePreferenceStore::kDiskFullNotice);
            auto none = SqlitePreferenceStore::Open(fresh);
            none->SetInt("SelStyle", 1);
            check(none->GetInt("SelStyle") == 1);
        } catch (...) {
            _exit(3);
        }
        // _exit skips the exit handlers and stdio flushing inherited from the parent, which would
        // otherwise run a second time in the child.
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so this has to be checked first.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Nothing the limit stopped was taken for damage.
    engine::LogCapture log;
    // The limit died with the child, so the parent opens the same file under normal conditions.
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 40);
    EXPECT_TRUE(store->SetAsidePath().empty());
    EXPECT_TRUE(ErrorTexts(log).empty());
}

struct DamageCase {
    const char* name;
    // Builds the damage at the given path. It must leave a non-empty -wal file there, which the
    // test asserts, while the main file may be missing.
    std::function<void(const std::string& path)> make;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class HiddenDamageTest : public FullDiskTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::string path = dir.File("prefs.sqlite3");
};

TEST_P(HiddenDamageTest, IsSetAsideWithItsLogAndOneLine) {
    GetParam().make(path);
    // Log and main file are copied before Open touches them, so the files set aside can be
    // compared byte for byte.
    const std::string log0 = ReadFile(path + "-wal");
    ASSERT_FALSE(log0.empty());
    const bool hadMain = fs::exists(path);
    const std::string main0 = hadMain ? ReadFile(path) : "";

    engine::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    auto errors = ErrorTexts(log);
    ASSERT_EQ(errors.size(), 1u);
    const std::string aside = store->SetAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(aside + "-wal"), log0) << "the log is kept as it was, beside its main file";
    if (hadMain) {
        EXPECT_EQ(ReadFile(aside), main0);
    }
    // Where the case began with records in the log, this key held 103; 0 shows that the fresh
    // store took nothing from the files set aside.
    EXPECT_EQ(store->GetInt("RecordScoreC0_3"), 0);
    store->SetInt("SelStyle", 2);
    store.reset();

    engine::LogCapture again;
    store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("SelStyle"), 2);
    EXPECT_TRUE(ErrorTexts(again).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HiddenDamageTest,
    ::testing::Values(DamageCase{"EmptiedMainFileWithItsLog",
                                 [](const std::string& p) {
                                     StoreWithRecordsInItsLog(p);
                                     // An empty main file on its own is accepted as a new store.
                                     // The log beside it is what makes this damage, since it still
                                     // holds the 32 records.
                                     fs::resize_file(p, 0);
                                 }},
                      DamageCase{"LogWithoutItsMainFile",
                                 [](const std::string& p) {
                                     StoreWithRecordsInItsLog(p);
                                     fs::remove(p);
                                 }},
                      DamageCase{"GarbageLog",
                                 [](const std::string& p) {
                                     StoreWithRecordsInItsLog(p);
                                     std::string bytes(fs::file_size(p + "-wal"), '\0');
                                     // A fixed pattern, starting 3, 10, 17, at the length of the
                                     // real log, so only the content can give it away.
                                     for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
                                     WriteFile(p + "-wal", bytes);
                                 }},
                      DamageCase{"LogOfAnotherDatabase",
                                 [](const std::string& p) {
                                     // The main file here is healthy. The log copied over it below
                                     // is well formed too, but it belongs to a database with a
                                     // different table, so neither file looks broken on its own.
                                     SqlitePreferenceStore::Open(p)->SetInt("SelStyle", 1);
                                     const std::string other = p + ".other";
                                     WriteIntoLogOnly(
                                         other, "CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('a');");
                                     fs::copy_file(other + "-wal", p + "-wal", fs::copy_options::overwrite_existing);
                                 }},
                      DamageCase{"LogWithOtherPageSize",
                                 [](const std::string& p) {
                                     SqlitePreferenceStore::Open(p)->SetInt("SelStyle", 1);
                                     const std::string other = p + ".other";
                                     WriteIntoLogOnly(
                                         other, "PRAGMA page_size=1024; CREATE TABLE t (a); INSERT INTO t VALUES (1);");
                                     fs::copy_file(other + "-wal", p + "-wal", fs::copy_options::overwrite_existing);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(FullDiskTest, ItsOwnLogAfterACrashIsNotDamage) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    StoreWithRecordsInItsLog(path);
    engine::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(ErrorTexts(log).empty());
    // 100 + 31 = 131 is the last row written to the log, so reading it shows the log was replayed
    // to its end.
    EXPECT_EQ(store->GetInt("RecordScoreC0_31"), 131);
}

TEST_F(FullDiskTest, OddSideFilesGoAsideAndTheStoreStays) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    TempDir elsewhere;
    const std::string outside = elsewhere.File("keep.txt");
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"a directory named -wal", [&] { fs::create_directories(path + "-wal/inner"); }},
        {"a -shm linked elsewhere",
         [&] {
             WriteFile(outside, "not for the game");
             fs::create_symlink(outside, path + "-shm");
         }},
        {"a -wal linked elsewhere", [&] { fs::create_symlink(outside, path + "-wal"); }},
    };
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("RecordRunMaxC0", 208);
    }
    // The kinds run in order on one store and depend on each other: the third can create its -wal
    // link only because the directory of that name from the first was moved away, and it points at
    // the file the second wrote.
    for (auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        make();
        engine::LogCapture log;
        std::unique_ptr<SqlitePreferenceStore> store;
        ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(path));
        EXPECT_TRUE(store->SetAsidePath().empty()) << "the good store stays";
        EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 208);
        auto errors = ErrorTexts(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
        store->SetInt("SelStyle", 1);
        // The first kind creates no outside file, so an empty read is expected there. For the
        // links, the text must be unchanged, which shows that the store did not write through
        // them.
        EXPECT_EQ(ReadFile(outside), fs::exists(outside) ? "not for the game" : "");
    }
    int asideCount = 0;
    for (auto& entry : fs::directory_iterator(dir.Path()))
        asideCount += entry.path().string().find(".aside-") != std::string::npos;
    // One entry for each kind. Two of them were called -wal, so their new names must differ, or
    // one would have replaced the other.
    EXPECT_EQ(asideCount, 3);
}

}  // namespace
