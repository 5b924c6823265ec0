// The matchable set search, the hint markers and the reshuffle lock-out.
#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Checks the search for three live tiles of one face, the hint that marks them and the locks that
// hints and reshuffles put on the board. The search cases write faces and removals straight into
// the cells and compare the result with a table. The hint cases send SetHint or SetReshuffle and
// then step time past the timers BusyTime, ShowHintTime and ShowReshuffleTime, which decide
// whether a tap or a further request is accepted. The last test looks at the screen instead and
// follows the pulsing rings over hidden tiles.
struct SearchCase {
    const char* label;
    std::vector<std::pair<int, std::vector<int>>> sets;  // face, cells
    std::vector<int> removed;                            // cells whose tile is gone
    // Not a count of matching tiles: three live ones and six live ones of a face both give 6 in
    // the cases below, and no set gives 0.
    int result;
    // The cells of the set found, lowest first, or three times -1 when there is none.
    std::array<int32_t, 3> hit;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.label; }

class SearchTest : public BoardFixture, public ::testing::WithParamInterface<SearchCase> {};

}  // namespace

TEST_P(SearchTest, FindsTheLowestSet) {
    const SearchCase c = GetParam();
    BuildScene();
    board()->BuildLevel(0, Shape(Wall(33)));
    // Every cell a face of its own, then the sets of the case on top.
    std::vector<int> faces(33);
    // Faces from 1000 up, one per cell, cannot form a set by chance or clash with the faces of a
    // case.
    for (int k = 0; k < 33; ++k) faces[k] = 1000 + k;
    for (auto& [face, cells] : c.sets)
        for (int cell : cells) faces[cell] = face;
    for (int k = 0; k < 33; ++k) board()->Cells[k].Type = faces[k];
    // The face stays in Type and just Idx says that the tile is gone, so a search that looked at
    // Type alone would count it.
    for (int cell : c.removed) board()->Cells[cell].Idx = -1;
    // A cell the board never placed a tile in cannot take part.
    board()->Cells[40].Type = c.sets.empty() ? 0 : c.sets[0].first;
    // Cell 40 lies beyond the 33 placed cells but gets a face, an index and an object like a live
    // one. In TwoLiveOfAFaceIsNoSet, where cells 1 and 6 are left of face 6, counting it would
    // complete a false set.
    board()->Cells[40].Idx = 40;
    board()->Cells[40].Cobj = Tile(0);
    // The search leaves its answer in three places: the return value, the static enPairAmounmt and
    // the cells in enPairHitIdx.
    EXPECT_EQ(board()->CheckEnPairAmount(), c.result);
    EXPECT_EQ(board::MakeCube::enPairAmounmt, c.result);
    EXPECT_EQ(board()->enPairHitIdx, c.hit);
}

// RemovedCellsAreSkipped shows the rule at work: face 6 is on cells 1, 2, 6 and 9, cell 2 is gone,
// so the set is 1, 6, 9. With six of a face, the three lowest cells are taken.
INSTANTIATE_TEST_SUITE_P(
    Boards, SearchTest,
    ::testing::Values(SearchCase{"TwoFaces", {{17, {5, 9, 20}}, {3, {2, 7, 30}}}, {}, 6, {2, 7, 30}},
                      SearchCase{"FirstCellTakesPart", {{4, {0, 4, 8}}}, {}, 6, {0, 4, 8}},
                      SearchCase{"SixOfOneFace", {{6, {1, 3, 5, 7, 9, 11}}}, {}, 6, {1, 3, 5}},
                      SearchCase{"RemovedCellsAreSkipped", {{6, {1, 2, 6, 9}}}, {2}, 6, {1, 6, 9}},
                      SearchCase{"TwoLiveOfAFaceIsNoSet", {{6, {1, 2, 6}}, {8, {3, 4}}}, {2}, 0, {-1, -1, -1}},
                      SearchCase{"NothingLeft", {{6, {1, 2, 6}}}, {1, 2, 6}, 0, {-1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.label); });

namespace {

// Starts each test from nine tiles that have finished flying in. Face 3 on cells 1, 2 and 4 and
// face 7 on cells 3, 7 and 8 both make a set; faces 9 and 5 have too few tiles.
class HintTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        BuildScene();
        // Faces: the lowest set is cells 1, 2, 4.
        BuildWithFaces(Wall(9), {9, 3, 3, 7, 3, 5, 5, 7, 7});
        // Runs past the 4.8 s fly-in, so the tiles stand in their places when a marker's position
        // is compared with them.
        Seconds(5.0f);
    }
};

}  // namespace

TEST_F(HintTest, MarksTheLowestSetAndSpendsAHint) {
    scripts->SendMessage("SetHint", 0);
    // A board starts with three hints here, as NoSetNoHint shows.
    EXPECT_EQ(play::PlayScript::HintCount, 2);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 0.35f);
    EXPECT_FLOAT_EQ(board()->ShowHintTime, 5.5f);
    EXPECT_EQ(board::MakeCube::enPairAmounmt, 6);
    const int cells[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* marker = board()->childCubeHint[i].Get();
        ASSERT_NE(marker, nullptr);
        // Markers stand free in the scene and not under their tile, so their place and rotation
        // have to be copied from it, as the next checks confirm.
        EXPECT_EQ(marker->transform()->parent(), nullptr);
        EXPECT_LT(glm::length(marker->transform()->position() - Tile(cells[i])->transform()->localPosition()), 1e-4f);
        EXPECT_LT(glm::length(marker->transform()->eulerAngles() - Tile(cells[i])->transform()->localEulerAngles()),
                  0.01f);
        EXPECT_TRUE(log->Contains("reb " + std::to_string(i) + " " + std::to_string(cells[i])));
    }
    EXPECT_TRUE(log->Contains("reb 0 (-3.30, 5.80, -6.00)"));
    // Taps are refused for 0.35 s.
    TapCell(0);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    // Just past the 0.35 s lock, so the same tap that was refused above now selects.
    Seconds(0.4f);
    TapCell(0);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
}

TEST_F(HintTest, SecondHintWhileShownDoesNothing) {
    scripts->SendMessage("SetHint", 0);
    engine::GameObject* first = board()->childCubeHint[0].Get();
    // Two seconds are past the 0.35 s lock but within the 5.5 s display, so it is the hint still
    // showing that refuses the second request.
    Seconds(2.0f);
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(play::PlayScript::HintCount, 2);
    EXPECT_EQ(board()->childCubeHint[0].Get(), first);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 3);
}

TEST_F(HintTest, MarkersGoAfterFiveAndAHalfSeconds) {
    scripts->SendMessage("SetHint", 0);
    // The two waits lie on either side of 5.5 s: 5.4 s, then 5.6 s in all.
    Seconds(5.4f);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 3);
    Seconds(0.2f);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 0);
    scripts->SendMessage("SetHint", 0);  // a new hint may be asked for now
    EXPECT_EQ(play::PlayScript::HintCount, 1);
}

TEST_F(HintTest, HintEmptiesTheSelectionAndResetsTheCombo) {
    // A combo and a selected tile must both be present beforehand, or the resets below would prove
    // nothing.
    board()->RepeatCount = 2;
    TapCell(0);
    ASSERT_TRUE(Masked(0));
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_FALSE(Masked(0));
    EXPECT_EQ(board()->RepeatCount, 0);
    EXPECT_FLOAT_EQ(board()->RepeatTime, 0.0f);
}

TEST_F(HintTest, AcceptedTapEndsTheHintAtOnceAndTheMarkerDoesNotStopTheRay) {
    scripts->SendMessage("SetHint", 0);
    Seconds(1.0f);
    // The marker stands exactly on tile 2, so getting the tile's name back shows that the ray went
    // through it. The second of waiting before this lets the 0.35 s lock run out.
    EXPECT_EQ(PickTile(2), "Cell:0002");
    // The accepted tap sets the timer just below zero, which ends the display without waiting for
    // the rest of the 5.5 s.
    EXPECT_FLOAT_EQ(board()->ShowHintTime, -0.1f);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 0);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
}

TEST_F(HintTest, NoSetNoHint) {
    // With every tile marked as removed there is no set; the request must then spend nothing, show
    // nothing and not lock the board.
    for (int k = 0; k < 9; ++k) board()->Cells[k].Idx = -1;
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(play::PlayScript::HintCount, 3);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 0);
    EXPECT_LE(board::MakeCube::BusyTime, 0.0f);
}

TEST_F(HintTest, HintWithNoCountLeftStillShowsButCountsNothingBelowZero) {
    // SetHint itself does not refuse at zero; it just stops the count from going negative.
    play::PlayScript::HintCount = 0;
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(play::PlayScript::HintCount, 0);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 3);
}

TEST_F(HintTest, ReshuffleLocksTheBoardAndCannotRepeatWithinThreeSeconds) {
    // A board a reshuffle can deal: every face on three tiles.
    BuildWithFaces(Wall(9), {3, 3, 7, 3, 5, 5, 7, 7, 5});
    Seconds(5.0f);
    play::PlayScript::ReshuffleCount = 1;
    scripts->SendMessage("SetHint", 0);
    // Lets the hint's own 0.35 s lock pass, so that the tap is accepted and the reshuffle has a
    // selection to clear.
    Seconds(0.4f);
    TapCell(0);
    ASSERT_EQ(board::MakeCube::SeledCount, 1);
    board()->RepeatCount = 2;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_FALSE(Masked(0));
    EXPECT_EQ(board()->RepeatCount, 0);
    EXPECT_FLOAT_EQ(board::MakeCube::RepTime, 0.5f);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 1.2f);
    EXPECT_FLOAT_EQ(board()->ShowReshuffleTime, 3.0f);
    // The lock is 1.2 s: a tap at 1.1 s is refused and one at 1.3 s selects.
    Seconds(1.1f);
    TapCell(3);
    EXPECT_EQ(board::MakeCube::SeledCount, 0) << "locked for 1.2 s";
    Seconds(0.2f);
    TapCell(3);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    // Refilled so that the refusal can come from the 3 s wait alone and not from an empty count. A
    // refused request also leaves the selection as it is.
    play::PlayScript::ReshuffleCount = 1;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 1) << "a second reshuffle within 3 s is refused";
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    // 1.3 s and 1.8 s make 3.1 s since the first reshuffle, just past the wait.
    Seconds(1.8f);
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0);
}

TEST_F(HintTest, ReshuffleNeedsACountAndAnIdleBoard) {
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_LE(board::MakeCube::BusyTime, 0.0f);
    EXPECT_LE(board()->ShowReshuffleTime, 0.0f);
    play::PlayScript::ReshuffleCount = 1;
    // There is a count now and no frame passes in between, so the busy board is the sole reason
    // for the refusal.
    board::MakeCube::BusyTime = 0.2f;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 1);
}

namespace {

// Every pulsing ring on the screen: an interface image of the hint ring under a canvas.
std::vector<engine::ui::Image*> Rings() {
    std::vector<engine::ui::Image*> out;
    for (auto& o : engine::World::Current().objects()) {
        // A destroyed object can stay in the list until a frame has run, so one that is about to
        // go must not be counted.
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        auto* image = o->GetComponent<engine::ui::Image>();
        if (!image || !image->sprite() || image->sprite()->name != "Play/hint_ring") continue;
        bool onCanvas = false;
        // Climbs from the parent upwards and stops at the first canvas; an image with none above
        // it is not part of the interface and is left out.
        for (auto* p = o->transform()->parent(); p && !onCanvas; p = p->parent())
            onCanvas = p->gameObject()->GetComponent<engine::ui::Canvas>() != nullptr;
        if (onCanvas) out.push_back(image);
    }
    return out;
}

}  // namespace

// The marked tiles stand behind a wall of others: each still gets a bright ring drawn over the
// picture where it is, pulsing, and the rings go with the markers.
TEST_F(BoardFixture, HintRingsShowMarkedTilesThroughWhatHidesThem) {
    BuildScene();
    std::vector<TileSpec> tiles = Wall(9);
    for (int i = 0; i < 3; ++i) {
        TileSpec behind = tiles[static_cast<size_t>(i)];
        // Copies of cells 0 to 2, moved 2.6 along z, away from the camera, become cells 9 to 11.
        behind.z += 2.6f;
        tiles.push_back(behind);
    }
    std::vector<int> faces;
    // The nine tiles in front have different faces, 100 to 108, so the hidden three with face 5
    // are the one set on the board.
    for (int k = 0; k < 9; ++k) faces.push_back(100 + k);
    faces.insert(faces.end(), {5, 5, 5});
    BuildWithFaces(tiles, faces);
    Seconds(6.0f);
    engine::Camera* camera = engine::Camera::main();
    for (int cell = 9; cell < 12; ++cell) {
        engine::RaycastHit hit;
        const engine::Vector3 centre = Tile(cell)->transform()->position();
        // Proves the setup before the hint: a ray at the centre of a rear tile must meet another
        // tile first.
        ASSERT_TRUE(
            engine::Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint(centre)), hit, 200.0f));
        ASSERT_NE(hit.collider->gameObject(), Tile(cell)) << "cell " << cell << " should be hidden";
    }
    scripts->SendMessage("SetHint", 0);
    ASSERT_EQ(board()->enPairHitIdx, (std::array<int32_t, 3>{9, 10, 11}));
    Frames(1);

    std::vector<float> alphas;
    // One second of frames, enough to see the pulse and well within the 5.5 s the hint lasts.
    for (int frame = 0; frame < 60; ++frame) {
        const auto rings = Rings();
        ASSERT_EQ(rings.size(), 3u) << "frame " << frame;
        for (int cell = 9; cell < 12; ++cell) {
            const engine::Vector3 at = camera->WorldToScreenPoint(Tile(cell)->transform()->position());
            const engine::Vector3 edge =
                camera->WorldToScreenPoint(Tile(cell)->transform()->position() + engine::Vector3(0.9f, 0.0f, 0.0f));
            // Half a tile is taken as 0.9 units, so twice the distance on screen from centre to
            // edge is its width in pixels.
            const float tilePixels = 2.0f * std::fabs(edge.x - at.x);
            int over = 0;
            for (auto* ring : rings) {
                const engine::Vector3 p = ring->transform()->position();
                auto* rect = ring->gameObject()->GetComponent<engine::ui::RectTransform>();
                const float pixels = rect->size.x * ring->transform()->lossyScale().x;
                // A ring belongs to a tile if its centre is within 3 pixels and it is at least as
                // wide as the tile. With three rings in all and one found per cell, no ring is
                // left over.
                if (std::hypot(p.x - at.x, p.y - at.y) < 3.0f && pixels >= tilePixels) ++over;
            }
            EXPECT_EQ(over, 1) << "cell " << cell << ", frame " << frame << ": one ring round the tile";
        }
        alphas.push_back(rings[0]->color().a);
        Frames(1);
    }
    // A ring of steady brightness would pass the first limit and fail the second, which asks for a
    // swing of 0.3 in alpha.
    const auto [low, high] = std::minmax_element(alphas.begin(), alphas.end());
    EXPECT_GT(*high, 0.9f) << "bright";
    EXPECT_GT(*high - *low, 0.3f) << "and pulsing";

    Seconds(5.5f);
    EXPECT_TRUE(Rings().empty()) << "the rings go with the markers";
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 0);
}
