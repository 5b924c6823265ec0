// The keys' tile cursor on a real level: where it rests, how the arrows move it, how it keeps to
// tiles in sight as the shape turns, and Return picking through the tap's own path.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusRing.h"
#include "play/TappableTiles.h"
#include "play/TileCursor.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

using engine::KeyCode;
constexpr float kDt = 1.0f / 30.0f;

class TileCursorTest : public PlayFixture {
protected:
    // The key is down for `held` frames and up for one, so the release has been seen by the time
    // this returns and a second call with the same key counts as a fresh press.
    void Key(KeyCode k, int held = 1) {
        input.KeyDown(k);
        Frames(held, kDt);
        input.KeyUp(k);
        Frames(1, kDt);
    }
    // Searched anew at each call, with the game's own camera and tap distance, because the set of
    // tiles in sight changes as the view does.
    bool Tappable(const engine::GameObject* tile) {
        for (const play::TappableTile& t : play::FindTappableTiles(*Play()->_camPlayer, Play()->_fDistance))
            if (t.object == tile) return true;
        return false;
    }
};

TEST_F(TileCursorTest, RestsOnlyOnTilesInSightAndKeepsToThemAsTheShapeTurns) {
    ASSERT_TRUE(StartLevel(0, 3));
    UntilPlayable();
    EXPECT_EQ(Play()->Cursor.tile(), nullptr) << "the cursor shows before any key";
    // Before the first key the ring may not exist at all; the null check lets a missing ring count
    // as hidden and keeps activeSelf from being called on it.
    EXPECT_FALSE(engine::GameObject::Find(engine::ui::FocusRing::kName) &&
                 engine::GameObject::Find(engine::ui::FocusRing::kName)->activeSelf());
    Key(KeyCode::RightArrow);
    ASSERT_NE(Play()->Cursor.tile(), nullptr);
    EXPECT_TRUE(engine::ui::FocusNavigator::onWorldStop());
    EXPECT_TRUE(engine::GameObject::Find(engine::ui::FocusRing::kName)->activeSelf());

    const engine::Vector4 before = Play()->Cursor.rect();
    // Three rounds of D, D, D, W: the remainder is 3 at turns 3, 7 and 11, so the shape is turned
    // about both ways.
    for (int turn = 0; turn < 12; ++turn) {
        Key(turn % 4 == 3 ? KeyCode::W : KeyCode::D, 8);
        Frames(20, kDt);  // the turn comes to rest
        engine::GameObject* tile = Play()->Cursor.tile();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(Tappable(tile)) << "after turn " << turn << " the cursor rests on " << tile->name()
                                    << ", which a tap could not pick";
    }
    // A shape that never moved would keep its tiles in sight and pass the loop above without
    // testing anything.
    EXPECT_NE(Play()->Cursor.rect(), before) << "the shape did not turn under the keys";
}

TEST_F(TileCursorTest, EveryTileInSightCanBeReachedByArrowsAndReturnPicksIt) {
    ASSERT_TRUE(StartLevel(0, 0));
    UntilPlayable();
    Key(KeyCode::UpArrow);
    ASSERT_NE(Play()->Cursor.tile(), nullptr);
    const std::vector<play::TappableTile> tiles = play::FindTappableTiles(*Play()->_camPlayer, Play()->_fDistance);
    ASSERT_GT(tiles.size(), 3u);
    for (const play::TappableTile& t : tiles)
        EXPECT_TRUE(
            t.object == Play()->Cursor.tile() ||
            !play::TileCursor::ArrowPath(*Play()->_camPlayer, Play()->_fDistance, Play()->Cursor.tile(), t.object)
                 .empty())
            << t.object->name() << " cannot be reached by the arrows";

    // Walked there, Return picks the tile as a tap does: the board selects it.
    const play::TappableTile& far = tiles.back();
    // The path is worked out once, from the tile the cursor is on before the loop. Pressing its
    // keys moves the cursor but does not change the path being walked.
    for (KeyCode k :
         play::TileCursor::ArrowPath(*Play()->_camPlayer, Play()->_fDistance, Play()->Cursor.tile(), far.object))
        Key(k);
    ASSERT_EQ(Play()->Cursor.tile(), far.object);
    // Read before the pick, the count is also the index of the name the pick adds: from a count of
    // 0, Return must leave 1 and fill SeledName[0].
    const int selected = board::MakeCube::SeledCount;
    Key(KeyCode::Return);
    Frames(3, kDt);
    EXPECT_EQ(board::MakeCube::SeledCount, selected + 1);
    auto* board = engine::GameObject::Find("Scripts")->GetComponent<board::MakeCube>();
    EXPECT_EQ(board->SeledName[static_cast<size_t>(selected)], far.object->name());
}

}  // namespace
}  // namespace play_test
