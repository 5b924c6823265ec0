// Level build: the face deal in sets of three, tile creation and names, the board's signals.
#include <algorithm>
#include <map>

#include "engine/Random.h"
#include "engine/SharedFields.h"
#include "levels/LevelTables.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

class BuildTest : public BoardFixture {};

// Tallies the first n dealt faces by face id, so the map's size is the number of distinct faces
// and each value the tiles that carry one. n has to be the tile count just dealt, as entries
// beyond it do not belong to the deal.
std::map<int, int> FaceCounts(const board::MakeCube& b, int n) {
    std::map<int, int> counts;
    for (int i = 0; i < n; ++i) ++counts[b.TabDefBuf[i]];
    return counts;
}

// The columns must agree: a face that is neither a three nor a nine lies on six tiles. For 33
// tiles, 6 faces with one three give 3 + 5 * 6; for 207 tiles, 34 faces with one nine give 9 + 33
// * 6.
struct DealCase {
    int tiles;
    int faces;   // distinct faces dealt
    int threes;  // faces on three tiles
    int nines;   // faces on nine tiles (the deal came round again)
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DealCase. Without it a failing case is printed as raw bytes.
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.tiles << " tiles"; }

class DealTest : public BoardFixture, public ::testing::WithParamInterface<DealCase> {};

}  // namespace

TEST_P(DealTest, FacesComeInSetsOfThree) {
    const DealCase c = GetParam();
    BuildScene();
    // The counts may not depend on the shuffle, so each case is dealt under several seeds.
    for (uint64_t seed : {1u, 7u, 12345u}) {
        engine::Random::Seed(seed);
        board()->SetLevel0(c.tiles);
        const auto counts = FaceCounts(*board(), c.tiles);
        EXPECT_EQ(static_cast<int>(counts.size()), c.faces) << "seed " << seed;
        int threes = 0, nines = 0;
        for (auto [face, count] : counts) {
            EXPECT_GE(board::MakeCube::FaceIndex(face), 0) << "face " << face << " is not a face id";
            EXPECT_TRUE(count == 3 || count == 6 || count == 9) << "face " << face << " on " << count << " tiles";
            // The comparisons add 0 or 1. Sixes are not tallied: with the total of distinct faces
            // checked above, they are what remains.
            threes += count == 3;
            nines += count == 9;
        }
        EXPECT_EQ(threes, c.threes) << "seed " << seed;
        EXPECT_EQ(nines, c.nines) << "seed " << seed;
    }
}

// 204 is the exact full round, 34 faces on six tiles each; 207 adds one more set of three, which
// lifts a single face to nine. Test names may hold only letters, digits and underscores and must
// be unique, so no tile count may appear twice here.
INSTANTIATE_TEST_SUITE_P(TileCounts, DealTest,
                         ::testing::Values(DealCase{33, 6, 1, 0}, DealCase{51, 9, 1, 0}, DealCase{183, 31, 1, 0},
                                           DealCase{204, 34, 0, 0}, DealCase{207, 34, 0, 1}),
                         [](const auto& info) { return "N" + std::to_string(info.param.tiles); });

// The seed is set again right before the second deal, since the first one has moved the generator
// on. The first result is copied because SetLevel0 writes over TabDefBuf.
TEST_F(BuildTest, DealIsShuffledAndRepeatsForASeed) {
    BuildScene();
    engine::Random::Seed(3);
    board()->SetLevel0(183);
    std::vector<int32_t> first(board()->TabDefBuf.begin(), board()->TabDefBuf.begin() + 183);
    engine::Random::Seed(3);
    board()->SetLevel0(183);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), board()->TabDefBuf.begin()));
    // Laid in sets of three and then shuffled: the sets must not survive as runs.
    int runs = 0;
    // Looks only at the places where whole sets would lie, starting at 0, 3, ... 180. An
    // unshuffled deal would score all 61; the bound of 10 leaves room for sets that meet again by
    // chance.
    for (int i = 0; i + 2 < 183; i += 3) runs += first[i] == first[i + 1] && first[i] == first[i + 2];
    EXPECT_LT(runs, 10);
}

// Start0 takes the level index, while SelChallenge chooses the table, so it is set before the
// message is sent. No frame runs in this test: the values are those the build itself leaves,
// before the countdowns or the fly-in change them.
TEST_F(BuildTest, FirstChallengeLevelBuildsThirtyThreeNamedTiles) {
    menu::MenuScript::SelChallenge = 1;
    BuildScene();
    scripts->SendMessage("Start0", 0);
    EXPECT_EQ(board::MakeCube::CardDefAmount, 33);
    EXPECT_EQ(board::MakeCube::CardAmount, 33);
    EXPECT_FLOAT_EQ(board::MakeCube::RepTime, 0.01f);
    EXPECT_FALSE(board::MakeCube::FinalFlag);
    EXPECT_TRUE(log->Contains("Start0  0"));
    engine::GameObject* parent = engine::GameObject::Find("MjMastObj");
    ASSERT_EQ(parent->transform()->childCount(), 33);
    // Taps reach the board by object name, so the name lookup has to give the very object the cell
    // holds.
    for (int k = 0; k < 33; ++k) {
        engine::GameObject* tile = engine::GameObject::Find(CellName(k));
        ASSERT_NE(tile, nullptr) << CellName(k);
        EXPECT_EQ(tile, Tile(k));
        EXPECT_EQ(tile->transform()->parent(), parent->transform());
        EXPECT_EQ(board()->Cells[k].Idx, k);
        EXPECT_EQ(board()->Cells[k].Type, board()->TabDefBuf[k]);
        ASSERT_TRUE(board()->Cells[k].StatusScipt);
        EXPECT_EQ(board()->Cells[k].StatusScipt->Status, board::AutoCellsStatusProc::kIdle);
    }
    // Numbering starts at zero, so the last of the 33 tiles is Cell:0032.
    EXPECT_EQ(engine::GameObject::Find("Cell:0033"), nullptr);
    const auto counts = FaceCounts(*board(), 33);
    EXPECT_EQ(counts.size(), 6u);
}

// Five seconds are 300 frames at the default step, enough for the last tile to arrive and for
// RunPathFlag to be raised.
TEST_F(BuildTest, TilesLandOnTheirRecordsAfterTheFlyIn) {
    menu::MenuScript::SelChallenge = 1;
    BuildScene();
    scripts->SendMessage("Start0", 0);
    Seconds(5.0f);
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
    // First three records of this level: (0,0,0) (270,0,0); (0,16,0) (270,0,0); (0,8,5) (270,180,0).
    struct Expect {
        engine::Vector3 p, r;
    } expected[] = {{{0, 0, 0}, {270, 0, 0}}, {{0, 16, 0}, {270, 0, 0}}, {{0, 8, 5}, {270, 180, 0}}};
    for (int k = 0; k < 3; ++k) {
        const engine::Transform* t = Tile(k)->transform();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(t->localPosition()[a], expected[k].p[a], 1e-3f) << "cell " << k;
            EXPECT_NEAR(t->localEulerAngles()[a], expected[k].r[a], 0.05f) << "cell " << k;
        }
    }
    // Every tile where its record put it, and every path gone.
    const std::string_view shape = levels::LevelString(1, 0);
    // Fields 0 and 1 of a record come before the position, so reading starts at field 2. Stored
    // places are shifted to stay positive and the offset is taken off again: a stored x of 100.00
    // stands for 0.
    const auto pieces = levels::SplitString(shape, '*');
    for (int k = 0; k < 33; ++k) {
        const auto fields = levels::SplitString(pieces[k], ',');
        const engine::Vector3 p = levels::StringToPosition(fields, 2) - levels::kLevelPositionOffset;
        const engine::Vector3 at = Tile(k)->transform()->localPosition();
        EXPECT_LT(glm::length(at - p), 1e-3f) << "cell " << k;
        EXPECT_TRUE(Tile(k)->GetComponent<engine::Renderer>()->enabled());
    }
    EXPECT_EQ(engine::GameObject::Find("PathMastObj")->transform()->childCount(), 0);
}

// The fixture sets up once for the whole loop, so the world and the board's statics are cleared by
// hand for each mode. Otherwise the tiles of the previous table would still be there. BuildScene
// then renews the scripts pointer, which the reset leaves stale.
TEST_F(BuildTest, EachTableBuildsItsFirstLevel) {
    const int expected[] = {51, 33, 69};
    for (int mode = 0; mode < 3; ++mode) {
        engine::World::Current().Reset();
        board::MakeCube::ResetStatics();
        menu::MenuScript::SelChallenge = mode;
        BuildScene();
        scripts->SendMessage("Start0", 0);
        EXPECT_EQ(board::MakeCube::CardAmount, expected[mode]) << "mode " << mode;
        EXPECT_EQ(engine::GameObject::Find("MjMastObj")->transform()->childCount(), expected[mode]);
    }
}

// Cell numbers follow the record's place in the string, so the broken second record leaves cell 1
// empty and the third still becomes Cell:0002. PathScripts is packed instead: its slot 1 belongs
// to cell 2, and slot 2 stays empty.
TEST_F(BuildTest, ShortRecordsPlaceNothingAndTheBuildGoesOn) {
    BuildScene();
    const std::string shape = Record(1, {}) + "*000,0002,10000*" + Record(3, {2.2f, 0, 0}) + "*z";
    board()->BuildLevel(0, shape);
    EXPECT_NE(engine::GameObject::Find("Cell:0000"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Cell:0001"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Cell:0002"), nullptr);
    EXPECT_FALSE(board()->IsLive(1));
    EXPECT_EQ(engine::GameObject::Find("MjMastObj")->transform()->childCount(), 2);
    // The tile after the gap still flies in, second in line.
    ASSERT_TRUE(board()->PathScripts[1]);
    EXPECT_EQ(board()->PathScripts[1]->gameObject(), Tile(2));
    EXPECT_FALSE(board()->PathScripts[2]);
}

// A bad index ends in a log line and an empty board, not in a stop: with no tile to fly in,
// RunPathFlag still has to come up.
TEST_F(BuildTest, LevelIndexOutsideTheTableBuildsNothing) {
    menu::MenuScript::SelChallenge = 1;
    BuildScene();
    scripts->SendMessage("Start0", 5000);
    EXPECT_EQ(board::MakeCube::CardAmount, 0);
    EXPECT_TRUE(log->Contains("Start0: no level 5000 in LevelTableC0"));
    EXPECT_EQ(engine::GameObject::Find("MjMastObj")->transform()->childCount(), 0);
    Seconds(2.0f);  // the frame step copes with an empty board
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
}

// Destroyed objects may stay in the hierarchy as pending until a frame has run, so one frame
// passes before the children are counted.
TEST_F(BuildTest, SecondBuildReplacesTheFirst) {
    menu::MenuScript::SelChallenge = 1;
    BuildScene();
    scripts->SendMessage("Start0", 0);
    scripts->SendMessage("Start0", 0);
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("MjMastObj")->transform()->childCount(), 33);
    EXPECT_EQ(CountNamed("Cell:0000"), 1);
}

// Statics outlive a scene. They are given wrong values first, so that the checks can tell a real
// reset at creation from values that were right already.
TEST_F(BuildTest, CreationResetsTheSignals) {
    board::MakeCube::RunPathFlag = true;
    board::MakeCube::FinalFlag = true;
    board::MakeCube::SeledCount = 2;
    menu::MenuScript::SelStyle = 2;
    BuildScene();
    EXPECT_FALSE(board::MakeCube::RunPathFlag);
    EXPECT_FALSE(board::MakeCube::FinalFlag);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_EQ(board()->SelStyle, 2);
    EXPECT_EQ(board()->FinalDelayTime, -1.0f);
    EXPECT_EQ(board()->MjMastObj.Get(), engine::GameObject::Find("MjMastObj"));
    EXPECT_EQ(board()->PathMastObj.Get(), engine::GameObject::Find("PathMastObj"));
}

// With steps of 0.03 the countdown goes from 0.1 to about 0.01 after three frames and to about
// -0.02 after the fourth, where it stops. The overshoot is therefore always smaller than one step.
TEST_F(BuildTest, BusyCountdownsRestJustBelowZero) {
    BuildScene();
    board::MakeCube::BusyTime = 0.1f;
    board::MakeCube::RepTime = 0.1f;
    Frames(3, 0.03f);
    EXPECT_GT(board::MakeCube::BusyTime, 0.0f);
    Frames(1, 0.03f);
    EXPECT_LE(board::MakeCube::BusyTime, 0.0f);
    // Compared exactly further down: a countdown that kept running would have reached about -0.92
    // after the 30 extra frames.
    const float rest = board::MakeCube::BusyTime;
    Frames(30, 0.03f);
    EXPECT_EQ(board::MakeCube::BusyTime, rest);
    EXPECT_GT(board::MakeCube::BusyTime, -0.03f);
    EXPECT_LE(board::MakeCube::RepTime, 0.0f);
    EXPECT_GT(board::MakeCube::RepTime, -0.03f);
}

// The names are plain text that no compiler checks, so a renamed field would only show up here.
// Spellings must match the registration letter for letter.
TEST_F(BuildTest, SharedFieldsAreRegisteredByName) {
    for (const char* name :
         {"MakeCube.CardDefAmount", "MakeCube.CardAmount", "MakeCube.FinalFlag", "MakeCube.RunPathFlag",
          "MakeCube.SeledCount", "MakeCube.BusyTime", "MakeCube.RepTime", "MakeCube.enPairAmounmt"})
        EXPECT_TRUE(engine::SharedFields::Exists(name)) << name;
    // Get and Set have to work on the static itself and not on a copy, so one is tried after a
    // direct write and the other before a direct read.
    board::MakeCube::CardAmount = 42;
    EXPECT_EQ(engine::SharedFields::Get("MakeCube.CardAmount").value_or(""), "42");
    EXPECT_TRUE(engine::SharedFields::Set("MakeCube.BusyTime", "0.5"));
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 0.5f);
}
