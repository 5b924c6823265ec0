// Power cuts and kills in the middle of saving: after each, the next start finds every result
// that was acknowledged (on disk when its change returned), and sets nothing aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/HarnessScale.h"
#include "tests/store/PowerCutVfs.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

constexpr int kChanges = 30;

// A store of 100 records, made once and copied: each of its writes is synced, which is slow.
void MakeStore(const std::string& path) {
    static TempDir made;
    static const std::string original = [] {
        const std::string p = made.File("prefs.sqlite3");
        auto store = SqlitePreferenceStore::Open(p);
        for (int i = 0; i < 100; ++i) store->SetInt("RecordScoreD0_" + std::to_string(i), 1000 + i);
        return p;
    }();
    fs::copy_file(original, path, fs::copy_options::overwrite_existing);
}

// One finished level's worth of changes; `acknowledged(i)` is called once change i is on disk.
template <typename F>
void Play(SqlitePreferenceStore& store, F&& acknowledged) {
    for (int i = 0; i < kChanges; ++i) {
        store.SetInt("RecordScoreC0_" + std::to_string(i), 10 + i);
        store.IncrementInt("RunAllCountC", 10000);
        if (store.PendingWrites() == 0) acknowledged(i);
    }
}

// What a start after the cut must find: the first `acknowledged` changes at least, and the
// store as it was before them.
void ExpectFound(const std::string& dir, int acknowledged) {
    int moved = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        moved += name.find(".corrupt-") != std::string::npos || name.find(".aside-") != std::string::npos;
    }
    auto store = SqlitePreferenceStore::Open(dir + "/prefs.sqlite3");
    EXPECT_EQ(moved, 0) << "a store was set aside";
    EXPECT_FALSE(store->ReadOnly());
    for (int i = 0; i < 100; i += 9) ASSERT_EQ(store->GetInt("RecordScoreD0_" + std::to_string(i)), 1000 + i);
    for (int i = 0; i < acknowledged; ++i) ASSERT_EQ(store->GetInt("RecordScoreC0_" + std::to_string(i)), 10 + i) << i;
    EXPECT_GE(store->GetInt("RunAllCountC"), acknowledged);
    EXPECT_LE(store->GetInt("RunAllCountC"), kChanges);
}

class PowerCutTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::PlayerNotice::ClearAll();
    }
};

TEST_F(PowerCutTest, EveryAcknowledgedResultSurvivesACutAfterAnyWrite) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    MakeStore(path);
    auto recorder = std::make_unique<PowerCutVfs>(dir.Path());
    std::vector<size_t> ackAt(kChanges, 0);  // the events recorded when change i returned
    {
        auto store = SqlitePreferenceStore::Open(path);
        Play(*store, [&](int i) { ackAt[static_cast<size_t>(i)] = recorder->Events(); });
    }
    const size_t events = recorder->Events();
    ASSERT_GT(events, static_cast<size_t>(kChanges * 2));
    const PowerCutVfs& cuts = *recorder;
    int starts = 0;
    ForSpread(static_cast<int>(events), 40, [&](int cut) {
        int acknowledged = 0;
        while (acknowledged < kChanges && ackAt[static_cast<size_t>(acknowledged)] != 0 &&
               ackAt[static_cast<size_t>(acknowledged)] <= static_cast<size_t>(cut))
            ++acknowledged;
        for (auto unsynced :
             {PowerCutVfs::Unsynced::Dropped, PowerCutVfs::Unsynced::Kept, PowerCutVfs::Unsynced::Torn}) {
            for (unsigned seed = 1; seed <= (unsynced == PowerCutVfs::Unsynced::Torn ? (LongHarness() ? 4u : 1u) : 1u);
                 ++seed) {
                SCOPED_TRACE("cut after event " + std::to_string(cut) + " of " + std::to_string(events) +
                             ", unsynced writes " + std::to_string(static_cast<int>(unsynced)) + ", seed " +
                             std::to_string(seed));
                TempDir after;
                cuts.Rebuild(static_cast<size_t>(cut), unsynced, seed * 7919u + static_cast<unsigned>(cut),
                             after.Path());
                ExpectFound(after.Path(), acknowledged);
                ++starts;
            }
        }
    });
    std::printf("power cuts: %d starts after cuts at %zu recorded events\n", starts, events);
}

// A kill right after the Nth write or sync of the store's files, made by the file layer in a
// child: each start after it finds what the child had acknowledged.
TEST_F(PowerCutTest, EveryAcknowledgedResultSurvivesAKillAfterAnyWriteOrSync) {
    int kills = 0;
    for (FaultVfs::Op op : {FaultVfs::kWrite, FaultVfs::kSync}) {
        int ops = 0;
        {
            TempDir dir;
            MakeStore(dir.File("prefs.sqlite3"));
            FaultVfs counter(dir.Path());
            auto store = SqlitePreferenceStore::Open(dir.File("prefs.sqlite3"));
            Play(*store, [](int) {});
            store.reset();
            ops = counter.Seen(op);
        }
        ASSERT_GT(ops, 0);
        ForSpread(ops, 15, [&](int nth) {
            SCOPED_TRACE(std::string(op == FaultVfs::kWrite ? "write " : "sync ") + std::to_string(nth));
            TempDir dir;
            const std::string path = dir.File("prefs.sqlite3");
            MakeStore(path);
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            pid_t child = fork();
            if (child == 0) {
                close(fds[0]);
                KillingVfs killer(dir.Path(), op, nth);
                auto store = SqlitePreferenceStore::Open(path);
                Play(*store, [&](int i) {
                    if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
                });
                _exit(0);
            }
            close(fds[1]);
            int acknowledged = 0, i = 0;
            while (read(fds[0], &i, sizeof i) == sizeof i) acknowledged = i + 1;
            close(fds[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            ExpectFound(dir.Path(), acknowledged);
            ++kills;
        });
    }
    std::printf("kill points: %d kills, each followed by a start\n", kills);
}

}  // namespace
