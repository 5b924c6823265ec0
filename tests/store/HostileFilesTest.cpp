// Files planted at the store's names, or left by other programs: they are moved aside, never
// followed or written through, and the player's progress stays.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

// Looks at names directly in `dir`, not in its subdirectories. An empty `part` is found in every
// name, so it counts all the entries.
int CountNamed(const std::string& dir, const std::string& part) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(part) != std::string::npos;
    return n;
}

// A rollback journal that SQLite would play back: another database's transaction cut off by
// a kill, in a child so the kill ends nothing else.
std::string HotJournalOfAnotherDatabase(const std::string& dir) {
    // The caller gets the journal's bytes, not its path, and has to remove other.db and its
    // journal itself.
    const std::string other = dir + "/other.db";
    pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "PRAGMA page_size=4096; CREATE TABLE t (x BLOB); INSERT INTO t VALUES (zeroblob(40000));",
                     nullptr, nullptr, nullptr);
        // The 40000 bytes fill about ten pages of 4096, far more than a cache of one page, so
        // SQLite has to write changed pages to the database before the commit. The journal then
        // holds what is needed to undo them.
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE t SET x = randomblob(40000);", nullptr, nullptr, nullptr);
        _exit(0);  // the journal stays hot
    }
    int status = 0;
    // The journal is read only once the child has ended, so it is no longer changing.
    waitpid(child, &status, 0);
    return ReadFile(other + "-journal");
}

struct Hostile {
    // Also the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Plants the file beside the store at `path`; `outside` is a file of another program.
    std::function<void(const std::string& path, const std::string& outside)> plant;
    bool storeMoved;  // the store itself goes aside (its progress is then in the moved file)
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class HostileFilesTest : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        engine::Log::SetStderr(true);
        // Notices are process-wide, so one left here could be read by the next case.
        engine::PlayerNotice::ClearAll();
    }
};

// Each case saves a record, plants its file, then opens the store and writes to it, so that a link
// that was followed would show in the other directory. A second open reads the values back from
// disk.
TEST_P(HostileFilesTest, IsMovedAsideNeverFollowedAndTheStoreStays) {
    TempDir dir, elsewhere;
    const std::string path = dir.File("prefs.sqlite3");
    const std::string outside = elsewhere.File("theirs");
    // The temporary store is closed at the end of the statement, so the record is on disk before
    // anything is planted.
    SqlitePreferenceStore::Open(path)->SetInt("RecordRunMaxC0", 208);
    WriteFile(outside, std::string(70000, 'o'));
    GetParam().plant(path, outside);
    // Taken after planting, because one kind replaces this file with a store of its own.
    const std::string outsideBefore = fs::exists(outside) ? ReadFile(outside) : "";

    engine::LogCapture log;
    std::unique_ptr<SqlitePreferenceStore> store;
    ASSERT_NO_THROW(store = SqlitePreferenceStore::Open(path));
    store->SetInt("SelStyle", 2);
    store->IncrementInt("RunAllCountC", 10000);
    // Closes the store before the directories are looked at.
    store.reset();

    // Exactly one file goes aside, the planted one, and it must not be treated as a damaged store.
    EXPECT_EQ(CountNamed(dir.Path(), ".aside-"), 1);
    EXPECT_EQ(CountNamed(dir.Path(), ".corrupt-"), 0);
    if (fs::exists(outside)) {
        // Comparing inside EXPECT_TRUE keeps 70000 bytes out of a failure message.
        EXPECT_TRUE(ReadFile(outside) == outsideBefore) << "a file outside was written";
    }
    // Only `theirs` may be here: opening the dangling link with creation would add
    // "theirs-missing".
    EXPECT_EQ(CountNamed(elsewhere.Path(), ""), 1) << "a file was made outside the data directory";
    store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("SelStyle"), 2);
    // When the store itself was moved, a new one starts without the record, so 208 reads as 0.
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), GetParam().storeMoved ? 0 : 208);
    if (GetParam().storeMoved) {
        EXPECT_NE(engine::PlayerNotice::Text().find("moved to\nprefs.sqlite3.aside-"), std::string::npos)
            << "the player is told where the old file went: " << engine::PlayerNotice::Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFilesTest,
                         ::testing::Values(Hostile{"ForeignRollbackJournal",
                                                   [](const std::string& p, const std::string& outside) {
                                                       const std::string journal =
                                                           HotJournalOfAnotherDatabase(fs::path(outside).parent_path());
                                                       // A failed ASSERT returns from this lambda only; the
                                                       // test body goes on.
                                                       ASSERT_GT(journal.size(), 4096u) << "no hot journal was made";
                                                       WriteFile(p + "-journal", journal);
                                                       // Both leftovers go, or the count of files in this
                                                       // directory would no longer be 1.
                                                       fs::remove(fs::path(outside).parent_path() / "other.db");
                                                       fs::remove(fs::path(outside).parent_path() / "other.db-journal");
                                                   },
                                                   false},
                                           Hostile{"HardLinkAtTheSharedMemoryFile",
                                                   [](const std::string& p, const std::string& outside) {
                                                       // A hard link is a second name for the same file, so
                                                       // a write through the "-shm" name would change the
                                                       // other program's data.
                                                       fs::create_hard_link(outside, p + "-shm");
                                                   },
                                                   false},
                                           Hostile{"HardLinkAtTheLog",
                                                   [](const std::string& p, const std::string& outside) {
                                                       fs::create_hard_link(outside, p + "-wal");
                                                   },
                                                   false},
                                           Hostile{"HardLinkAtTheStoreToAnotherStore",
                                                   [](const std::string& p, const std::string& outside) {
                                                       // The file of 'o' bytes is no database, so it makes
                                                       // way for a real store, whose key must not be taken
                                                       // for the player's.
                                                       fs::remove(outside);
                                                       SqlitePreferenceStore::Open(outside)->SetInt("TheirKey", 1);
                                                       fs::remove(p);
                                                       fs::create_hard_link(outside, p);
                                                   },
                                                   true},
                                           Hostile{"LinkAtTheStoreToADevice",
                                                   [](const std::string& p, const std::string&) {
                                                       fs::remove(p);
                                                       // Reading this device never comes to an end, it
                                                       // gives zeros for ever.
                                                       fs::create_symlink("/dev/zero", p);
                                                   },
                                                   true},
                                           Hostile{"DanglingLinkAtTheStore",
                                                   [](const std::string& p, const std::string& outside) {
                                                       fs::remove(p);
                                                       fs::create_symlink(outside + "-missing", p);
                                                   },
                                                   true},
                                           Hostile{"FifoAtTheStore",
                                                   [](const std::string& p, const std::string&) {
                                                       fs::remove(p);
                                                       // Opening a FIFO just for reading waits for a
                                                       // writer, so a plain open could hang the test.
                                                       ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
                                                   },
                                                   true}),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// After a run as root a side file may belong to root: this user could never write it, and
// every save would fail. It goes aside instead. Needs root to make such a file.
TEST(HostileOwner, ASideFileOfAnotherUserGoesAside) {
    if (geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    const uid_t player = 65534;
    // Renaming a file needs write permission on its directory, not ownership of the file, so the
    // player can move root's file aside only if the directory is theirs.
    ASSERT_EQ(chown(dir.Path().c_str(), player, player), 0);
    {
        pid_t child = fork();
        if (child == 0) {
            // The group is changed first: once the user id is given up, the process no longer has
            // the right to change it.
            if (setgid(player) != 0 || setuid(player) != 0) _exit(5);
            engine::Log::SetStderr(false);
            SqlitePreferenceStore::Open(path)->SetInt("RecordRunMaxC0", 12);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Written by the parent, which is still root, after the player's own run has closed the store.
    WriteFile(path + "-shm", std::string(32768, '\0'));  // root's, as a killed run as root leaves it
    pid_t child = fork();
    if (child == 0) {
        if (setgid(player) != 0 || setuid(player) != 0) _exit(5);
        engine::Log::SetStderr(false);
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("SelStyle", 1);
        // _exit skips the store's destructor, so the save must already have gone through here, and
        // the record from the first run must still be readable.
        _exit(store->PendingWrites() == 0 && store->GetInt("RecordRunMaxC0") == 12 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save failed; 5: could not become another user";
    EXPECT_EQ(CountNamed(dir.Path(), "-shm.aside-"), 1);
}

}  // namespace
