// The reshuffle: faces dealt again among the tiles left, proved finishable first, shown by a turn.
#include <algorithm>
#include <cmath>
#include <map>

#include "board/TileTurn.h"
#include "levels/DealCheck.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// 0 for the same rotation, growing with the angle between two.
float Apart(const engine::Quaternion& a, const engine::Quaternion& b) { return 1.0f - std::fabs(glm::dot(a, b)); }

class ReshuffleTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        BuildScene();
    }
    std::vector<int> LiveCells() const {
        std::vector<int> cells;
        for (int c = 0; c < board()->CellsPlaced; ++c)
            if (board()->IsLive(c)) cells.push_back(c);
        return cells;
    }
    std::vector<int32_t> Faces(const std::vector<int>& cells) const {
        std::vector<int32_t> faces;
        for (int c : cells) faces.push_back(board()->Cells[c].Type);
        return faces;
    }
    std::vector<levels::TileBox> Boxes(const std::vector<int>& cells) const {
        std::vector<levels::TileBox> boxes;
        for (int c : cells) {
            const engine::Transform* t = Tile(c)->transform();
            boxes.push_back({c + 1, t->localPosition(), glm::mat3_cast(t->localRotation())});
        }
        return boxes;
    }
    std::string Picture(int32_t face) const {
        return board::MakeCube::FacePicturePath(0, 0, board::MakeCube::FaceIndex(face))
            .substr(std::string("Cells/Material/").size());
    }
    bool Shows(int cell, int32_t face) const {
        const std::string m = FaceMaterial(cell);
        const std::string p = Picture(face);
        return m.size() >= p.size() && m.compare(m.size() - p.size(), p.size(), p) == 0;
    }
    void Match(int a, int b, int c) {
        for (int cell : {a, b, c}) {
            TapCell(cell);
            Seconds(0.2f);
        }
    }
};

}  // namespace

TEST_F(ReshuffleTest, DealsTheFacesLeftAgainProvedAndTurnsTheTilesToShowThem) {
    BuildWithFaces(Wall(15), {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5});
    Seconds(5.0f);
    Match(0, 1, 2);
    Seconds(1.0f);
    const std::vector<int> live = LiveCells();
    ASSERT_EQ(live.size(), 12u);
    const std::vector<int32_t> before = Faces(live);
    std::map<int, engine::Quaternion> rest;
    for (int c : live) rest[c] = Tile(c)->transform()->localRotation();

    play::PlayScript::ReshuffleCount = 1;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0);
    EXPECT_EQ(play::PlayScript::PlaySoundIdx, play::PlayScript::SD_Reshuffle);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 1.2f);
    const std::vector<int32_t> after = Faces(live);
    EXPECT_NE(after, before) << "faces moved";
    std::vector<int32_t> a = after, b = before;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "each face keeps its count";
    EXPECT_TRUE(levels::DealFinishable(Boxes(live), after));
    for (int c : {0, 1, 2}) EXPECT_EQ(board()->Cells[c].Idx, -1) << "a removed tile takes no face";

    // The tiles turn, in a wave; a tile shows its old face until it has its back to the player.
    int changed = 0;
    for (size_t i = 0; i < live.size(); ++i) changed += before[i] != after[i];
    ASSERT_GT(changed, 0);
    for (size_t i = 0; i < live.size(); ++i) EXPECT_TRUE(Shows(live[i], before[i])) << live[i];
    Seconds(0.2f);
    EXPECT_GT(Apart(Tile(live[0])->transform()->localRotation(), rest[live[0]]), 0.01f);
    Seconds(1.0f);
    for (size_t i = 0; i < live.size(); ++i) {
        const int c = live[i];
        EXPECT_TRUE(Shows(c, after[i])) << c << " shows " << FaceMaterial(c);
        EXPECT_LT(Apart(Tile(c)->transform()->localRotation(), rest[c]), 1e-6f) << c;
        EXPECT_EQ(Tile(c)->GetComponent<board::TileTurn>(), nullptr);
    }
    // And the new faces play, once the lock-out is over: a set of them matches.
    Seconds(0.2f);
    std::vector<int> set;
    for (size_t i = 0; i < live.size() && set.size() < 3; ++i)
        if (after[i] == after[0]) set.push_back(live[i]);
    Match(set[0], set[1], set[2]);
    EXPECT_EQ(board::MakeCube::CardAmount, 9);
}

TEST_F(ReshuffleTest, TheSameBoardGetsTheSameDeal) {
    std::vector<std::vector<int32_t>> deals;
    for (int run = 0; run < 2; ++run) {
        BuildWithFaces(Wall(12), {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
        Seconds(5.0f);
        play::PlayScript::ReshuffleCount = 1;
        scripts->SendMessage("SetReshuffle", 0);
        ASSERT_EQ(play::PlayScript::ReshuffleCount, 0);
        deals.push_back(Faces(LiveCells()));
    }
    EXPECT_EQ(deals[0], deals[1]);
    // A second reshuffle of the same board deals anew.
    Seconds(3.1f);
    play::PlayScript::ReshuffleCount = 1;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0);
    EXPECT_NE(Faces(LiveCells()), deals[1]);
}

TEST_F(ReshuffleTest, WithoutAProvedDealTheFacesStayAndNothingIsSpent) {
    // Three tiles stand each on another's spot: no picking ray ever reaches them first, so no
    // deal of these faces can be finished.
    std::vector<TileSpec> tiles = Wall(6);
    for (int i = 0; i < 3; ++i) tiles.push_back(tiles[static_cast<size_t>(i)]);
    BuildWithFaces(tiles, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    Seconds(5.0f);
    const std::vector<int32_t> before = Faces(LiveCells());
    play::PlayScript::ReshuffleCount = 1;
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(Faces(LiveCells()), before);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 1);
    EXPECT_LE(board()->ShowReshuffleTime, 0.0f);
    EXPECT_TRUE(log->Contains("Reshuffle: no finishable deal in 16 tries; the faces stay"));

    // One face left: there is nothing to deal, and nothing is spent.
    BuildWithFaces(Wall(3), {7, 7, 7});
    Seconds(5.0f);
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 1);
}
