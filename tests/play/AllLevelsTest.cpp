// Every level of every table can be played to its end by taps on visible tiles and camera drags,
// and a reshuffle keeps it finishable at its start and midway.
// Frames are long (0.1 s) so the whole set stays quick; every countdown is in seconds, so the play
// is the same, only coarser.
#include <gtest/gtest.h>

#include "levels/DealCheck.h"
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

// The faces and boxes of the tiles left, as the board has them.
bool LiveDealFinishable(const board::MakeCube& board, std::vector<int32_t>& faces) {
    std::vector<levels::TileBox> boxes;
    faces.clear();
    for (int c = 0; c < board.CellsPlaced; ++c) {
        if (!board.IsLive(c)) continue;
        const engine::Transform* t = board.Cells[c].Cobj->transform();
        boxes.push_back({c + 1, t->localPosition(), glm::mat3_cast(t->localRotation())});
        faces.push_back(board.Cells[c].Type);
    }
    return levels::DealFinishable(boxes, faces);
}

TEST_P(AllLevelsTest, ReshuffleKeepsItFinishableAtTheStartAndMidway) {
    const LevelCase c = GetParam();
    ASSERT_TRUE(StartLevel(c.mode, c.level));
    UntilPlayable(kLongFrame);
    engine::GameObject* scripts = engine::GameObject::Find("Scripts");
    board::MakeCube* board = scripts->GetComponent<board::MakeCube>();
    const int half = board::MakeCube::CardDefAmount / 2;
    for (const char* when : {"start", "midway"}) {
        std::vector<int32_t> before, after;
        ASSERT_TRUE(LiveDealFinishable(*board, before)) << when;
        play::PlayScript::ReshuffleCount = 1;
        scripts->SendMessage("SetReshuffle", 0);
        ASSERT_EQ(play::PlayScript::ReshuffleCount, 0) << when << ": the reshuffle was refused";
        EXPECT_TRUE(LiveDealFinishable(*board, after)) << when;
        EXPECT_NE(before, after) << when;
        // Matches through the board's own messages until half the tiles are gone.
        Frames(32, kLongFrame);
        while (board::MakeCube::CardAmount > half) {
            ASSERT_EQ(board->CheckEnPairAmount(), 6);
            const std::array<int32_t, 3> set = board->enPairHitIdx;
            for (int cell : set) {
                char name[16];
                std::snprintf(name, sizeof name, "Cell:%04d", cell);
                scripts->SendMessage("SeledObject", std::string(name));
                Frames(2, kLongFrame);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, AllLevelsTest, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "_Level" + std::to_string(info.param.level);
});

}  // namespace
}  // namespace play_test
