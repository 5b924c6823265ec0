// Every level of every table can be played to its end by taps on visible tiles and camera drags.
// Frames are long (0.1 s) so the whole set stays quick; every countdown is in seconds, so the play
// is the same, only coarser.
#include <gtest/gtest.h>

#include "levels/LevelTables.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

constexpr float kLongFrame = 0.1f;

struct LevelCase {
    int mode;
    int level;
};

std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> cases;
    for (int mode = 0; mode < 3; ++mode)
        for (int level = 0; level < levels::LevelCount(mode); ++level) cases.push_back({mode, level});
    return cases;
}

class AllLevelsTest : public PlayFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AllLevelsTest, PlaysToTheFinalPanel) {
    const LevelCase c = GetParam();
    play::PlayScript* play = StartLevel(c.mode, c.level);
    ASSERT_TRUE(play);
    UntilPlayable(kLongFrame);
    app::AutoplayResult r = Autoplay(kLongFrame);
    ASSERT_TRUE(r.finished) << app::AutoplayLine(r) << ": " << r.error;
    EXPECT_EQ(r.tiles, levels::CopyLevelBuffer0(c.mode, c.level));
    EXPECT_EQ(r.matches * 3, r.tiles);
    EXPECT_GE(play::PlayScript::CurrentScore, r.matches * 10);
    EXPECT_EQ(board::MakeCube::CardAmount, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, AllLevelsTest, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "_Level" + std::to_string(info.param.level);
});

}  // namespace
}  // namespace play_test
