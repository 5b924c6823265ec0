#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/PreferenceStore.h"
#include "state/StoredRanges.h"

TEST(StoredRanges, ValuesOutsideTheirRangeAreRepairedAsTheyAreRead) {
    struct Case {
        const char* key;
        int stored, read;
    };
    const Case cases[] = {
        {"SelStyle", 2, 2},
        {"SelStyle", 3, 0},
        {"SelStyle", -1, 0},
        {"SelSound", 1, 1},
        {"SelSound", 2, 0},
        {"SelPage1", -4, 0},
        {"SelPage2", 18, 18},
        {"SelPage2", 900, 0},
        {"SelLevel0", 99, 99},
        {"SelLevel0", 100, 0},
        {"RecordScoreC0_5", INT_MIN, 0},
        {"RecordScoreC0_5", INT_MAX, INT_MAX},
        {"RecordCountC0_5", INT_MIN, 0},
        {"RecordCountD0_1", 2000000, 999999},
        {"RecordCount0_1", 12, 12},
        {"RecordRunMaxC0", -3, 0},
        {"RecordRunMaxD0", 100000, 304},
        {"RunAllCountC", -1, 0},
        {"RunAllCount", 10001, 10000},
        {"SomethingElse", INT_MIN, INT_MIN},
    };
    auto memory = std::make_shared<engine::MemoryPreferenceStore>();
    auto store = state::WithStoredRanges(memory);
    for (const Case& c : cases) {
        store->SetInt(c.key, c.stored);
        EXPECT_EQ(store->GetInt(c.key), c.read) << c.key << " = " << c.stored;
        EXPECT_EQ(memory->GetInt(c.key), c.stored);  // the store itself is left as it is
    }
    // Counting and raising go through to the store's own (atomic) forms, the answer repaired.
    memory->SetInt("RecordCountC0_9", -7);
    EXPECT_EQ(store->IncrementInt("RecordCountC0_9", 999999), 1);
    EXPECT_EQ(store->RaiseInt("RecordScoreC0_9", 50), 50);
    EXPECT_EQ(store->RaiseInt("RecordScoreC0_9", 40), 50);
    EXPECT_FALSE(store->HasKey("never"));
    EXPECT_EQ(store->GetInt("never"), 0);
}

TEST(StoredRanges, RecordsAndCountersKeepTheLargerValueSettingsTheLatest) {
    for (const char* key : {"RecordScoreC0_0", "RecordCount0_7", "RecordRunMaxD0", "RunAllCountC"})
        EXPECT_TRUE(state::LargerWins(key)) << key;
    for (const char* key : {"SelStyle", "SelSound", "SelPage1", "SelLevel0", "Unknown"})
        EXPECT_FALSE(state::LargerWins(key)) << key;
}

// Raises and increments go to the store below as such, where they are one read-and-write: a
// read here followed by a set would lose what another copy of the game wrote in between.
TEST(StoredRanges, RaisesAndIncrementsReachTheStoreBelowWhole) {
    struct Counting : engine::MemoryPreferenceStore {
        int raises = 0, increments = 0;
        int RaiseInt(const std::string& key, int value) override {
            ++raises;
            return MemoryPreferenceStore::RaiseInt(key, value);
        }
        int IncrementInt(const std::string& key, int limit) override {
            ++increments;
            return MemoryPreferenceStore::IncrementInt(key, limit);
        }
    };
    auto below = std::make_shared<Counting>();
    auto store = state::WithStoredRanges(below);
    EXPECT_EQ(store->IncrementInt("RunAllCount", 10000), 1);
    EXPECT_EQ(store->RaiseInt("RecordScore0_3", 170), 170);
    EXPECT_EQ(below->increments, 1);
    EXPECT_EQ(below->raises, 1);
    // What they answer is repaired like any read.
    below->SetInt("RunAllCount", 20000);
    EXPECT_EQ(store->IncrementInt("RunAllCount", 30000), 10000);
}
