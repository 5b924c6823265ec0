// The shrink of a matched tile and its destruction half a second later.
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Drives the shrinking of tiles, first on bare objects and then through a real match. Setting
// Status to kRemoving starts it: a step multiplies the scale by 0.875, and once half a second has
// added up the object is destroyed and the status returns to idle.
class RemovalTest : public BoardFixture {
protected:
    board::AutoCellsStatusProc* MakeTile(const std::string& name) {
        auto* tile = engine::GameObject::Create(name);
        return tile->AddComponent<board::AutoCellsStatusProc>();
    }
};

}  // namespace

TEST_F(RemovalTest, LongFrameDestroysInTheFirstStepAfterOneShrink) {
    board::AutoCellsStatusProc* proc = MakeTile("t");
    engine::GameObject* tile = proc->gameObject();
    proc->Status = board::AutoCellsStatusProc::kRemoving;
    proc->ScaleToRemoved(0.6f);
    // 0.6 s is over the half second, so one call both shrinks and destroys; the object itself is
    // gone after the next frame.
    EXPECT_TRUE(tile->destroyPending());
    EXPECT_EQ(proc->Status, board::AutoCellsStatusProc::kIdle);
    EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 0.875f);
    proc->ScaleToRemoved(0.6f);  // nothing left to run
    EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 0.875f);
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("t"), nullptr);
}

TEST_F(RemovalTest, ShrinksEveryFrameAndGoesAfterHalfASecond) {
    board::AutoCellsStatusProc* a = MakeTile("a");
    board::AutoCellsStatusProc* b = MakeTile("b");
    board::AutoCellsStatusProc* idle = MakeTile("idle");
    // These references turn false when the object is destroyed, where a plain pointer would
    // dangle.
    engine::Ref<engine::GameObject> ta = a->gameObject(), tb = b->gameObject();
    Frames(1);
    a->Status = b->Status = board::AutoCellsStatusProc::kRemoving;
    // Steps of 0.125 s add up exactly in floating point: three make 0.375 s and a scale of about
    // 0.67, and the fourth reaches 0.5 s.
    Frames(3, 0.125f);
    ASSERT_TRUE(ta);
    ASSERT_TRUE(tb);
    EXPECT_NEAR(ta->transform()->localScale().y, 0.875f * 0.875f * 0.875f, 1e-6f);
    EXPECT_EQ(ta->transform()->localScale(), tb->transform()->localScale());
    Frames(1, 0.125f);
    EXPECT_FALSE(ta);
    EXPECT_FALSE(tb);
    Frames(10, 0.125f);
    EXPECT_EQ(idle->transform()->localScale(), engine::Vector3(1.0f));
}

TEST_F(RemovalTest, MatchedTilesShrinkTogetherAndGoInTheSameFrame) {
    BuildScene();
    BuildWithFaces(Wall(6), {3, 3, 3, 5, 5, 5});
    Seconds(5.0f);
    TapCell(3);
    TapCell(4);
    Frames(7);
    TapCell(5);
    engine::Ref<engine::GameObject> tiles[3] = {Tile(3), Tile(4), Tile(5)};
    int frames = 0;
    // The limit of 100 frames ends the loop if the tiles stay.
    while (tiles[0] && frames < 100) {
        Frames(1);
        ++frames;
        EXPECT_EQ(static_cast<bool>(tiles[1]), static_cast<bool>(tiles[0]));
        EXPECT_EQ(static_cast<bool>(tiles[2]), static_cast<bool>(tiles[0]));
        if (tiles[0]) {
            EXPECT_EQ(tiles[0]->transform()->localScale(), tiles[2]->transform()->localScale());
        }
    }
    // The 31st frame allows for rounding in the sum of sixtieths.
    EXPECT_TRUE(frames == 30 || frames == 31) << frames;  // 0.5 s at 60 frames a second
    EXPECT_EQ(Tile(0)->transform()->localScale(), engine::Vector3(1.0f));
}
