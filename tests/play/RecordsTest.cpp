// The records a finished level reads and writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "tests/TestWorld.h"

namespace play_test {
namespace {

// Checks what PlayScript's ReadRecord and WriteRecord do to the stored records, without playing a
// level. Each WriteCase is one row: the mode, frontier and stored keys before, one score to write,
// then the whole store and the values left in memory. One parameterised test runs the rows; two
// plain tests cover reading and logging. The rows use designated initialisers, which must follow
// the field order here, so moving a field means reordering the rows.
struct WriteCase {
    const char* name;
    // Goes into SelChallenge and so picks the keys: 1 gives RecordScoreC0_12 for level 12, 2 puts
    // a D there, and 0 or 7 no letter.
    int mode;
    // The frontier in memory, set apart from the stored one in before, so a row can make the two
    // disagree, such as 0 against 208.
    int frontier;
    int level;
    int score;
    std::map<std::string, int> before;
    std::map<std::string, int> after;  // the whole store afterwards
    int frontierAfter;
    int recordAfter;  // PlayScript.RecordScore
};

// Rows compare the whole store, so each must start on an empty one; a key left by an earlier row
// would fail the next.
class WriteRecordTest : public testing_support::TestWorld, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRecordTest, UpdatesTheStoreAsTheRulesSay) {
    const WriteCase c = GetParam();
    menu::MenuScript::SelChallenge = c.mode;
    menu::MenuScript::RecordRunMax = c.frontier;
    for (auto& [k, v] : c.before) store->SetInt(k, v);
    // The component sits on a bare object and its record methods are called directly, so the score
    // can be given instead of earned.
    play::PlayScript* play = engine::GameObject::Create("P")->AddComponent<play::PlayScript>();
    // Reading first puts the stored best in RecordScore, which is checked at the end: with 60
    // stored and 50 written it must still be 60.
    play->ReadRecord(0, c.level);
    play->WriteRecord(0, c.level, c.score);
    // Comparing whole maps also catches a key too many: level 4 behind a frontier of 9 must not
    // add RecordRunMaxD0.
    EXPECT_EQ(store->Values(), c.after);
    // Memory and store are checked apart because they can differ: the stale row ends with 1 in
    // memory and 208 still stored.
    EXPECT_EQ(menu::MenuScript::RecordRunMax, c.frontierAfter);
    EXPECT_EQ(play->RecordScore, c.recordAfter);
}

// In mode 1 the frontier moves when the level played is the frontier itself: level 12 at 12 gives
// 13, level 2 at 5 leaves 5. A score equal to the record, 80 on 80, raises only the counters. The
// last argument names each test after its row, so row names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRecordTest,
    ::testing::Values(
        WriteCase{.name = "BelowFiveWritesNothing",
                  .mode = 1,
                  .frontier = 0,
                  .level = 0,
                  .score = 4,
                  .before = {},
                  .after = {},
                  .frontierAfter = 0,
                  .recordAfter = 0},
        WriteCase{.name = "FiveWritesEverything",
                  .mode = 1,
                  .frontier = 0,
                  .level = 0,
                  .score = 5,
                  .before = {},
                  .after = {{"RunAllCountC", 1}, {"RecordScoreC0_0", 5}, {"RecordCountC0_0", 1}, {"RecordRunMaxC0", 1}},
                  .frontierAfter = 1,
                  .recordAfter = 5},
        WriteCase{
            .name = "TheNextLevelOpensTheOneAfter",
            .mode = 1,
            .frontier = 12,
            .level = 12,
            .score = 7,
            .before = {{"RunAllCountC", 3}, {"RecordRunMaxC0", 12}},
            .after = {{"RunAllCountC", 4}, {"RecordScoreC0_12", 7}, {"RecordCountC0_12", 1}, {"RecordRunMaxC0", 13}},
            .frontierAfter = 13,
            .recordAfter = 7},
        WriteCase{.name = "AnEqualScoreOnAnOlderLevelOnlyCounts",
                  .mode = 2,
                  .frontier = 9,
                  .level = 4,
                  .score = 80,
                  .before = {{"RecordScoreD0_4", 80}, {"RecordCountD0_4", 2}, {"RunAllCountD", 7}},
                  .after = {{"RecordScoreD0_4", 80}, {"RecordCountD0_4", 3}, {"RunAllCountD", 8}},
                  .frontierAfter = 9,
                  .recordAfter = 80},
        WriteCase{.name = "ABetterScoreReplacesTheRecord",
                  .mode = 2,
                  .frontier = 9,
                  .level = 4,
                  .score = 81,
                  .before = {{"RecordScoreD0_4", 80}},
                  .after = {{"RecordScoreD0_4", 81}, {"RecordCountD0_4", 1}, {"RunAllCountD", 1}},
                  .frontierAfter = 9,
                  .recordAfter = 81},
        WriteCase{.name = "ARecordBelowTwoIsAlwaysReplaced",
                  .mode = 1,
                  .frontier = 5,
                  .level = 0,
                  .score = 5,
                  .before = {{"RecordScoreC0_0", 1}},
                  .after = {{"RecordScoreC0_0", 5}, {"RecordCountC0_0", 1}, {"RunAllCountC", 1}},
                  .frontierAfter = 5,
                  .recordAfter = 5},
        WriteCase{.name = "CountersStopAtTheirCaps",
                  .mode = 1,
                  .frontier = 5,
                  .level = 2,
                  .score = 50,
                  .before = {{"RecordCountC0_2", 999999}, {"RunAllCountC", 10000}, {"RecordScoreC0_2", 60}},
                  .after = {{"RecordCountC0_2", 999999}, {"RunAllCountC", 10000}, {"RecordScoreC0_2", 60}},
                  .frontierAfter = 5,
                  .recordAfter = 60},
        WriteCase{.name = "ANegativeGamesCountStartsFromZero",
                  .mode = 1,
                  .frontier = 5,
                  .level = 2,
                  .score = 50,
                  .before = {{"RunAllCountC", -40}},
                  .after = {{"RunAllCountC", 1}, {"RecordScoreC0_2", 50}, {"RecordCountC0_2", 1}},
                  .frontierAfter = 5,
                  .recordAfter = 50},
        // A stale in-memory frontier (the grid was never shown) never lowers the stored one.
        WriteCase{
            .name = "AStoredFrontierNeverGoesDown",
            .mode = 1,
            .frontier = 0,
            .level = 0,
            .score = 50,
            .before = {{"RecordRunMaxC0", 208}},
            .after = {{"RunAllCountC", 1}, {"RecordScoreC0_0", 50}, {"RecordCountC0_0", 1}, {"RecordRunMaxC0", 208}},
            .frontierAfter = 1,
            .recordAfter = 50},
        // The level browser holds the Easy frontier at 500: Easy never writes one.
        WriteCase{.name = "EasyKeepsNoFrontier",
                  .mode = 0,
                  .frontier = 500,
                  .level = 42,
                  .score = 30,
                  .before = {},
                  // An Easy play scene also keeps its level (0 here) for the level browser.
                  .after = {{"RunAllCount", 1}, {"RecordScore0_42", 30}, {"RecordCount0_42", 1}, {"SelLevel0", 0}},
                  .frontierAfter = 500,
                  .recordAfter = 30},
        // Any mode but 1 and 2 uses the Easy keys.
        WriteCase{.name = "AnUnknownModeUsesTheEasyKeys",
                  .mode = 7,
                  .frontier = 500,
                  .level = 1,
                  .score = 30,
                  .before = {},
                  .after = {{"RunAllCount", 1}, {"RecordScore0_1", 30}, {"RecordCount0_1", 1}},
                  .frontierAfter = 500,
                  .recordAfter = 30}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordsTest : public testing_support::TestWorld {};

// A read does not clamp: a count of 1234567 comes back whole, though WriteRecord stops counting at
// 999999.
TEST_F(RecordsTest, ReadingTakesTheStoredValuesAsTheyAre) {
    menu::MenuScript::SelChallenge = 2;
    store->SetInt("RecordScoreD0_3", -4);
    store->SetInt("RecordCountD0_3", 1234567);
    play::PlayScript* play = engine::GameObject::Create("P")->AddComponent<play::PlayScript>();
    play->ReadRecord(0, 3);
    EXPECT_EQ(play->RecordScore, -4);
    EXPECT_EQ(play->RecordCount, 1234567);
    // The same object now reads a level with no keys, so values left over from level 3 would show;
    // missing keys must read as 0.
    play->ReadRecord(0, 4);
    EXPECT_EQ(play->RecordScore, 0);
    EXPECT_EQ(play->RecordCount, 0);
}

// The log keeps earlier lines, so the check that nothing was logged has to come before the write
// that does log.
TEST_F(RecordsTest, WritingLogsTheBestScoreKey) {
    menu::MenuScript::SelChallenge = 1;
    menu::MenuScript::RecordRunMax = 0;
    play::PlayScript* play = engine::GameObject::Create("P")->AddComponent<play::PlayScript>();
    play->WriteRecord(0, 0, 4);
    EXPECT_FALSE(log->Contains("WriteRecord RecordScoreC0_0"));
    play->WriteRecord(0, 0, 40);
    EXPECT_TRUE(log->Contains("WriteRecord RecordScoreC0_0"));
}

}  // namespace
}  // namespace play_test
