// Stores the game may read but must not change: one saved by a newer version, one in a folder
// that takes no new file (a read-only mount, no free inodes). The game plays on, reading what
// was saved and saying that nothing new is saved; nothing is set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "engine/SafeFile.h"
#include "platform/DataDir.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/RunProgram.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

// Notices outlive a single store, so they are cleared before each test as well as after: a
// leftover text would upset the comparisons with PlayerNotice::Text().
class ReadOnlyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::PlayerNotice::ClearAll();
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::PlayerNotice::ClearAll();
    }
};

// The store is closed on return, so callers can freeze the folder, change the file or take its
// bytes without an open handle in the way.
void StoreWith(const std::string& path, int frontier) {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("RecordRunMaxC0", frontier);
    store->SetInt("RecordScoreC0_3", 77);
}

TEST_F(ReadOnlyStoreTest, StoreOfANewerVersionIsReadNotChangedNorSetAside) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    StoreWith(path, 40);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Plain SQLite stands in for the newer game: it raises the schema version and adds a table
    // that this version does not know.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2; CREATE TABLE later (x);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Taken after the close, so it holds the newer version's changes. The store below is closed
    // before the comparison, so a write made on closing would show too.
    const std::string before = ReadFile(path);

    {
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_TRUE(store->ReadOnly());
        EXPECT_TRUE(store->SetAsidePath().empty());
        EXPECT_NE(engine::PlayerNotice::Text().find("saved by a newer version"), std::string::npos)
            << engine::PlayerNotice::Text();
        EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 40);
        // The raise must be visible to later reads although it never reaches the file, which the
        // byte comparison confirms.
        store->RaiseInt("RecordRunMaxC0", 41);
        EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 41) << "played on from memory";
    }
    EXPECT_EQ(ReadFile(path), before) << "the newer version's file was changed";
    for (auto& e : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
        EXPECT_EQ(e.path().string().find(".aside-"), std::string::npos) << e.path();
    }
}

// A folder with the store in it that takes no new file: the side files cannot be made.
class FrozenFolder {
public:
    enum Kind { kReadOnlyMount, kNoFreeInodes };
    // Fills the folder while it can still be written, then freezes it. When a step fails, frozen()
    // stays false and the folder may be writable or even empty, so a test must check it before
    // relying on anything inside.
    FrozenFolder(Kind kind, const std::function<void(const std::string&)>& fill) {
        // Root is not held back by permission bits, so it needs a real mount; other users cannot
        // mount one and use the bits instead.
        if (geteuid() != 0) {
            // Without root a folder without write permission does the same.
            fill(dir_.Path());
            // Without root only the read-only kind can be imitated. For kNoFreeInodes the chmod is
            // not even tried, frozen_ stays false and the test is skipped.
            frozen_ = kind == kReadOnlyMount && ::chmod(dir_.Path().c_str(), 0555) == 0;
            return;
        }
        const char* options = kind == kNoFreeInodes ? "size=4m,nr_inodes=64" : "size=4m";
        if (::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options) != 0) return;
        // Set as soon as the mount succeeds, so that the destructor unmounts even if the freezing
        // below fails.
        mounted_ = true;
        fill(dir_.Path());
        if (kind == kReadOnlyMount) {
            // The remount keeps the contents, so the store written by fill is still there, now
            // read-only.
            frozen_ = ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options) == 0;
        } else {
            // Empty files use up inodes but no data space, so with 64 inodes the loop ends long
            // before its bound. The store's own file stays writable; only new files are refused.
            for (int i = 0; i < 100000; ++i) {
                std::string name = dir_.File("inode-" + std::to_string(i));
                int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
                if (fd < 0) {
                    // Only ENOSPC shows that the inodes ran out; another error leaves the folder
                    // counted as not frozen.
                    frozen_ = errno == ENOSPC;
                    break;
                }
                ::close(fd);
            }
        }
    }
    // Runs before dir_ is destroyed, so the mount is gone or the write permission is back by the
    // time the temporary folder is cleaned up. MNT_DETACH takes the mount away even if something
    // still uses it.
    ~FrozenFolder() {
        if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
        else ::chmod(dir_.Path().c_str(), 0700);
    }
    bool frozen() const { return frozen_; }
    std::string File(const std::string& name) const { return dir_.File(name); }
    const std::string& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
    bool mounted_ = false;
    bool frozen_ = false;
};

class FrozenFolderTest : public ReadOnlyStoreTest, public ::testing::WithParamInterface<FrozenFolder::Kind> {};

TEST_P(FrozenFolderTest, StoreIsReadAndTheGameSaysNothingIsSaved) {
    FrozenFolder folder(GetParam(), [](const std::string& dir) { StoreWith(dir + "/prefs.sqlite3", 55); });
    if (!folder.frozen()) {
        GTEST_SKIP() << (GetParam() == FrozenFolder::kNoFreeInodes
                             ? "a filesystem without free inodes needs root to mount"
                             : "cannot make a read-only folder here");
    }

    // A folder that cannot be written must still be accepted here; refusing it would keep the
    // player from the saved progress.
    auto dir = platform::PrepareDataDir(folder.Path(), {});
    EXPECT_TRUE(dir.ok()) << dir.error;
    std::unique_ptr<SqlitePreferenceStore> store;
    ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(folder.File("prefs.sqlite3")));
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 55);
    EXPECT_EQ(store->GetInt("RecordScoreC0_3"), 77);
    EXPECT_EQ(engine::PlayerNotice::Text(), SqlitePreferenceStore::kReadOnlyPlaceNotice);
    // The counter was never stored, so it goes from 0 to 1 in memory alone.
    store->IncrementInt("RunAllCountC", 10000);
    EXPECT_EQ(store->GetInt("RunAllCountC"), 1);
    EXPECT_TRUE(store->SetAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrozenFolderTest,
                         ::testing::Values(FrozenFolder::kReadOnlyMount, FrozenFolder::kNoFreeInodes),
                         [](const auto& info) {
                             return std::string(info.param == FrozenFolder::kReadOnlyMount ? "ReadOnlyMount"
                                                                                           : "NoFreeInodes");
                         });

TEST_F(ReadOnlyStoreTest, TheGameStartsOnAReadOnlyDataDirectory) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    FrozenFolder folder(FrozenFolder::kReadOnlyMount,
                        [](const std::string& dir) { StoreWith(dir + "/prefs.sqlite3", 9); });
    if (!folder.frozen()) GTEST_SKIP() << "cannot make a read-only folder here";
    TempDir scripts;
    // The 9 is the frontier given to StoreWith, so the script passes only if the game really read
    // the store in the frozen folder. A failed expectation is looked for in the exit status.
    WriteFile(scripts.File("menu.script"), "scene Menu\nseconds 1\nexpect MenuScript.RecordRunMax 9\n");
    // The offscreen and dummy drivers let the game run without a display or a sound device.
    auto run = testing_support::RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                           testing_support::ShellQuote(bin) + " --headless --script " +
                                           testing_support::ShellQuote(scripts.File("menu.script")) + " --data-dir " +
                                           testing_support::ShellQuote(folder.Path()));
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ReadOnlyStoreTest, ALongDataDirectoryPathIsRefusedWithItsLimitNamed) {
    TempDir dir;
    // Each pass adds 61 bytes until the folder's path alone reaches the limit, so the store's
    // path, longer by the file name, is surely over it.
    std::string deep = dir.Path();
    while (deep.size() < SqlitePreferenceStore::kMaxPathBytes) deep += "/" + std::string(60, 'd');
    ASSERT_EQ(platform::MakeDirectories(deep), 0);
    try {
        SqlitePreferenceStore::Open(platform::PreferenceStorePath(deep));
        ADD_FAILURE() << "opened a store SQLite cannot name";
    } catch (const platform::StoreError& e) {
        // The message has to give the player both the limit and the option that gets around it.
        const std::string text = e.what();
        EXPECT_NE(text.find(std::to_string(SqlitePreferenceStore::kMaxPathBytes) + " bytes"), std::string::npos)
            << text;
        EXPECT_NE(text.find("--data-dir"), std::string::npos) << text;
    }
    // The longest path it takes works.
    std::string longest = dir.Path();
    // Leaves 14 bytes for "/prefs.sqlite3". The loop fills the rest with names of at most 200
    // bytes, within the usual 255 for one name: with 250 bytes to go it adds a slash and 200, then
    // a slash and 48.
    const size_t want = SqlitePreferenceStore::kMaxPathBytes - std::string("/prefs.sqlite3").size();
    while (longest.size() < want) longest += "/" + std::string(std::min<size_t>(200, want - longest.size() - 1), 'e');
    ASSERT_EQ(platform::MakeDirectories(longest), 0) << longest.size();
    const std::string path = platform::PreferenceStorePath(longest);
    // Guards the test itself: one byte less would not try the limit, one more would be refused.
    ASSERT_EQ(path.size(), SqlitePreferenceStore::kMaxPathBytes);
    // This store is closed at the end of the statement, so the next line reads the value from disk
    // and not from memory.
    SqlitePreferenceStore::Open(path)->SetInt("SelStyle", 2);
    EXPECT_EQ(SqlitePreferenceStore::Open(path)->GetInt("SelStyle"), 2);
}

TEST(DataDirMode, FoldersTheGameCreatesAreItsPlayersAlone) {
    TempDir dir;
    auto result = platform::PrepareDataDir(dir.File("a/b/tritile"), {});
    ASSERT_TRUE(result.ok()) << result.error;
    // Every level that had to be created is checked, not just the last one.
    for (const char* sub : {"a", "a/b", "a/b/tritile"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(sub).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
}

TEST(StaleTemporaries, AreRemovedAtStartFreshOnesAndOtherFilesStay) {
    TempDir dir;
    // Only the first name should go. The second is left fresh below, the third has no temporary
    // suffix, and the fourth has nothing after ".tmp-".
    for (const char* name : {"0123.bin.tmp-AbCdEf", "0123.bin.tmp-fresh1", "0123.bin", "notes.tmp-"}) {
        WriteFile(dir.File(name), "x");
    }
    // Access and modification times a minute past the limit, so that a slow run cannot tip the
    // result.
    const timeval old[2] = {{::time(nullptr) - engine::kStaleTemporarySeconds - 60, 0},
                            {::time(nullptr) - engine::kStaleTemporarySeconds - 60, 0}};
    for (const char* name : {"0123.bin.tmp-AbCdEf", "0123.bin", "notes.tmp-"}) ::utimes(dir.File(name).c_str(), old);
    engine::RemoveStaleTemporaries(dir.Path());
    EXPECT_FALSE(fs::exists(dir.File("0123.bin.tmp-AbCdEf")));
    EXPECT_TRUE(fs::exists(dir.File("0123.bin.tmp-fresh1"))) << "a writer may still be filling it";
    EXPECT_TRUE(fs::exists(dir.File("0123.bin")));
    EXPECT_TRUE(fs::exists(dir.File("notes.tmp-")));
}

}  // namespace
