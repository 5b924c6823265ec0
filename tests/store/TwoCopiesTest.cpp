// Two copies of the game on one data directory at the same time keep both copies' records:
// counts add up and the larger record and frontier hold, whichever copy wrote last.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "engine/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/RunProgram.h"
#include "tests/store/HarnessScale.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;

namespace {

// Each child finishes `games` levels the way the play scene records them, with its own scores.
pid_t FinishLevelsInAChild(const std::string& path, int games, int copy) {
    pid_t child = fork();
    if (child != 0) return child;
    try {
        engine::Log::SetStderr(false);
        auto store = SqlitePreferenceStore::Open(path);
        for (int i = 0; i < games; ++i) {
            store->IncrementInt("RunAllCountC", 10000);
            store->RaiseInt("RecordScoreC0_0", copy * 100000 + i);
            store->IncrementInt("RecordCountC0_0", 999999);
            store->RaiseInt("RecordRunMaxC0", copy == 1 ? i : games - i);
            if (store->PendingWrites() != 0) _exit(4);
        }
    } catch (...) {
        _exit(3);
    }
    _exit(0);
}

TEST(TwoCopies, CountsFromTwoProcessesAddUpAndRecordsNeverGoDown) {
    engine::Log::SetStderr(false);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    SqlitePreferenceStore::Open(path)->SetInt("SelStyle", 1);
    const int games = LongHarness() ? 2000 : 150;
    pid_t a = FinishLevelsInAChild(path, games, 1);
    pid_t b = FinishLevelsInAChild(path, games, 2);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t child : {a, b}) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "4: a change was left unsaved, 3: the store did not open";
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("RunAllCountC"), 2 * games);
    EXPECT_EQ(store->GetInt("RecordCountC0_0"), 2 * games);
    EXPECT_EQ(store->GetInt("RecordScoreC0_0"), 200000 + games - 1);
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), games);
    engine::Log::SetStderr(true);
}

// The game itself, twice at once: each plays the last Easy levels to their end, from two
// starting points, and both copies' wins are kept.
TEST(TwoCopies, TwoGamesFinishingLevelsOnOneDataDirectoryKeepBothRecords) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    TempDir dir;
    WriteFile(dir.File("a.script"), "autoplay all 0 90\n");
    WriteFile(dir.File("b.script"), "autoplay all 0 94\n");
    auto run = [&](const char* script) {
        return testing_support::RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                           testing_support::ShellQuote(bin) + " --headless --seed 1 --script " +
                                           testing_support::ShellQuote(dir.File(script)) + " --data-dir " +
                                           testing_support::ShellQuote(dir.File("data")) + " >/dev/null");
    };
    testing_support::ProgramRun first, second;
    std::thread other([&] { second = run("b.script"); });
    first = run("a.script");
    other.join();
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;

    engine::Log::SetStderr(false);
    auto store = SqlitePreferenceStore::Open(dir.File("data/prefs.sqlite3"));
    engine::Log::SetStderr(true);
    EXPECT_EQ(store->GetInt("RunAllCount"), 10 + 6);
    for (int level = 90; level < 100; ++level) {
        EXPECT_EQ(store->GetInt("RecordCount0_" + std::to_string(level)), level < 94 ? 1 : 2) << level;
        EXPECT_GE(store->GetInt("RecordScore0_" + std::to_string(level)), 5) << level;
    }
}

}  // namespace
