// Reads, writes, syncs and truncations of the store's files failing, the Nth of a kind once or
// from then on: nothing acknowledged is lost, nothing healthy is set aside, and the player
// is told whenever progress is not being saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"
#include "tests/store/FaultVfs.h"
#include "tests/store/HarnessScale.h"
#include "tests/store/TempDir.h"

using platform::SqlitePreferenceStore;
namespace fs = std::filesystem;

namespace {

constexpr int kKept = 600;  // keys in the healthy store before the faults, over many pages

// Changes made in each of the two runs under the fault.
int Writes() { return LongHarness() ? 40 : 12; }

// Made once and copied: each of its writes is synced, which is slow.
void MakeHealthyStore(const std::string& path) {
    static TempDir made;
    static const std::string original = [] {
        const std::string p = made.File("prefs.sqlite3");
        auto store = SqlitePreferenceStore::Open(p);
        for (int i = 0; i < kKept; ++i) store->SetInt("RecordScoreC0_" + std::to_string(i), 100 + i);
        return p;
    }();
    fs::copy_file(original, path, fs::copy_options::overwrite_existing);
}

int SetAsideFiles(const std::string& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.path().string().find(".corrupt-") != std::string::npos;
    return n;
}

struct Outcome {
    bool fired = false;
    std::map<std::string, int> acknowledged;
    int runs = 0;  // increments of the counter made up to the last acknowledged one
    int seen = 0;  // operations of the kind made
};

// Two runs of the game with the fault armed: each opens the store, reads what it kept and
// makes a few changes; what was on disk when a change returned is acknowledged.
Outcome PlayUnderFault(const std::string& dir, FaultVfs::Op op, int nth, bool persistent) {
    const std::string path = dir + "/prefs.sqlite3";
    FaultVfs faults(dir);
    if (nth > 0) faults.Fail(op, nth, persistent);
    Outcome out;
    int runs = 0;
    for (int session = 0; session < 2; ++session) {
        auto store = SqlitePreferenceStore::Open(path);
        for (int i = session; i < kKept; i += 7) store->GetInt("RecordScoreC0_" + std::to_string(i));
        for (int i = 0; i < Writes(); ++i) {
            const std::string key = "RecordCountC0_" + std::to_string(session * 1000 + i);
            store->SetInt(key, i + 1);
            store->IncrementInt("RunAllCountC", 10000);
            ++runs;
            if (store->PendingWrites() == 0) {
                out.acknowledged[key] = i + 1;
                out.runs = runs;
            } else {
                EXPECT_NE(engine::PlayerNotice::Text(), "") << "changes not saved, and the player not told";
            }
        }
    }
    out.fired = faults.Fired();
    out.seen = faults.Seen(op);
    return out;
}

class IoFaultTest : public ::testing::TestWithParam<std::tuple<FaultVfs::Op, bool>> {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::PlayerNotice::ClearAll();
    }
};

// How many operations of the kind a fault-free run makes.
int CountOps(FaultVfs::Op op) {
    TempDir dir;
    MakeHealthyStore(dir.File("prefs.sqlite3"));
    return PlayUnderFault(dir.Path(), op, 0, false).seen;
}

TEST_P(IoFaultTest, NothingAcknowledgedIsLostAndNothingHealthyIsSetAside) {
    const auto [op, persistent] = GetParam();
    const int ops = CountOps(op);
    if (ops == 0) GTEST_SKIP() << "the store makes no operation of this kind";
    int fired = 0;
    ForSpread(ops, 12, [&](int nth) {
        SCOPED_TRACE("operation " + std::to_string(nth) + " of " + std::to_string(ops));
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite3");
        MakeHealthyStore(path);
        engine::PlayerNotice::ClearAll();
        Outcome out = PlayUnderFault(dir.Path(), op, nth, persistent);
        fired += out.fired;

        engine::LogCapture log;
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(SetAsideFiles(dir.Path()), 0) << "a healthy store was set aside";
        EXPECT_TRUE(store->SetAsidePath().empty());
        for (int i = 0; i < kKept; ++i) {
            ASSERT_EQ(store->GetInt("RecordScoreC0_" + std::to_string(i)), 100 + i) << "kept key " << i;
        }
        for (auto& [key, value] : out.acknowledged) EXPECT_EQ(store->GetInt(key), value) << key;
        EXPECT_GE(store->GetInt("RunAllCountC"), out.runs);
    });
    EXPECT_GT(fired, 0) << "no fault was ever injected";
    std::printf("io faults: %d runs, each failing one of the %d operations of this kind\n", fired, ops);
}

std::string FaultName(const ::testing::TestParamInfo<std::tuple<FaultVfs::Op, bool>>& info) {
    static const char* names[] = {"Read", "ShortRead", "Write", "Sync", "Truncate"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "FromThenOn" : "Once");
}

INSTANTIATE_TEST_SUITE_P(Faults, IoFaultTest,
                         ::testing::Combine(::testing::Values(FaultVfs::kRead, FaultVfs::kShortRead, FaultVfs::kWrite,
                                                              FaultVfs::kSync, FaultVfs::kTruncate),
                                            ::testing::Bool()),
                         FaultName);

// A read that fails from the first on: the store is not set aside, the game plays on from
// memory and says that nothing is saved; once the disk reads again, everything is there.
TEST_F(IoFaultTest, UnreadableStorePlaysOnFromMemoryWithTheNotice) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    MakeHealthyStore(path);
    {
        FaultVfs faults(dir.Path());
        faults.Fail(FaultVfs::kRead, 1, true);
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_TRUE(store->ReadOnly());
        EXPECT_EQ(engine::PlayerNotice::Text(), SqlitePreferenceStore::kUnreadableNotice);
        store->SetInt("SelStyle", 2);
        EXPECT_EQ(store->GetInt("SelStyle"), 2);
    }
    EXPECT_EQ(SetAsideFiles(dir.Path()), 0);
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("RecordScoreC0_199"), 299);
}

// One read that fails or comes back short during the open's check is tried again.
TEST_F(IoFaultTest, OneFailedReadAtOpenLeavesTheStoreAsItIs) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    MakeHealthyStore(path);
    for (int nth = 1; nth <= 12; ++nth) {
        FaultVfs faults(dir.Path());
        faults.Fail(nth % 2 ? FaultVfs::kRead : FaultVfs::kShortRead, (nth + 1) / 2, false);
        engine::PlayerNotice::ClearAll();
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_TRUE(faults.Fired());
        EXPECT_FALSE(store->ReadOnly()) << nth;
        EXPECT_EQ(engine::PlayerNotice::Text(), "") << nth;
        EXPECT_EQ(store->GetInt("RecordScoreC0_150"), 250) << nth;
    }
    EXPECT_EQ(SetAsideFiles(dir.Path()), 0);
}

}  // namespace
