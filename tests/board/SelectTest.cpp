// Taps on tiles: selection, mismatch, match, the quick-match combo, the cleared board, and the
// picking ray against the real tile colliders.
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Cells 0..11 of a wall: faces 3 3 3 3 5 5 5 3 3 7 7 7 (so cell 4 and 9 differ from 0).
const std::vector<int> kFaces = {3, 3, 3, 3, 5, 5, 5, 3, 3, 7, 7, 7};

// The wall holds face 3 six times (cells 0 to 3, 7 and 8) and faces 5 and 7 three times each. A
// test can therefore pick a matching triple or a mismatch by cell number alone, and changing
// kFaces changes what nearly every test below means.
class SelectTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        BuildScene();
        BuildWithFaces(Wall(12), kFaces);
        Seconds(5.0f);  // fly-in over
    }
    // Seven frames at the default step of Frames must add up to more than 0.1 s. With a shorter
    // default step the next tap would fall inside the lock-out and be dropped, so this count would
    // have to grow.
    void Wait() { Frames(7); }  // past the 0.1 s lock-out after a second tile or a match
};

}  // namespace

TEST_F(SelectTest, SameTileTwiceIsIgnored) {
    TapCell(0);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    engine::GameObject* wave = board()->SeledExp.Get();
    ASSERT_NE(wave, nullptr);
    // The marker stands 0.8 nearer the player than the tile, because the player looks along +z.
    EXPECT_NEAR(wave->transform()->position().z, Tile(0)->transform()->position().z - 0.8f, 1e-4f);
    TapCell(0);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    // Comparing the pointer, not just testing for null, shows that the second tap left the marker
    // alone and did not replace it with a new one.
    EXPECT_EQ(board()->SeledExp.Get(), wave);
    EXPECT_TRUE(Masked(0));
}

// Cell 0 has face 3 and cell 4 has face 5. The count ends at 1, not 0 or 2, because the
// mismatching tile becomes the first tile of a new selection. No Wait is needed between the taps,
// since a first tile sets no lock-out.
TEST_F(SelectTest, DifferentFaceRestartsTheSelectionAndKeepsTheCombo) {
    board()->RepeatCount = 2;
    TapCell(0);
    TapCell(4);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    EXPECT_EQ(board()->TouchLocIdx[0], 4);
    EXPECT_EQ(board()->SeledName[0], "Cell:0004");
    EXPECT_FALSE(Masked(0));
    EXPECT_TRUE(Masked(4));
    EXPECT_EQ(board()->RepeatCount, 2);
    EXPECT_LE(board::MakeCube::BusyTime, 0.0f) << "a new selection sets no lock-out";
}

// A mismatch costs the combo only at the third tile: here both RepeatCount and RepeatTime drop to
// 0, while a mismatch at the second tile leaves the count as it was. Tile 9 still starts a new
// selection, and all 12 tiles stay on the board.
TEST_F(SelectTest, ThirdTileOfAnotherFaceRestartsAndResetsTheCombo) {
    board()->RepeatCount = 2;
    board()->RepeatTime = 1.0f;
    TapCell(0);
    TapCell(1);
    EXPECT_EQ(board::MakeCube::SeledCount, 2);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 0.1f);
    // The second matching tile has just set the 0.1 s lock-out, so without this pause the tap on
    // cell 9 would be ignored and the count would stay at 2.
    Wait();
    TapCell(9);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    EXPECT_EQ(board()->TouchLocIdx[0], 9);
    EXPECT_EQ(board()->RepeatCount, 0);
    EXPECT_FLOAT_EQ(board()->RepeatTime, 0.0f);
    EXPECT_FALSE(Masked(0));
    EXPECT_FALSE(Masked(1));
    EXPECT_TRUE(Masked(9));
    EXPECT_EQ(board::MakeCube::CardAmount, 12);
}

TEST_F(SelectTest, AMatchAtTheTopOfTheScoreStopsThere) {
    // A match is worth 10, so a plain addition would end 6 past INT_MAX and overflow. The score
    // has to stop at the limit, while the three tiles are still taken (12 - 3 = 9).
    play::PlayScript::CurrentScore = INT_MAX - 4;  // the driver can set any score
    TapCell(7);
    TapCell(0);
    Wait();
    TapCell(3);
    EXPECT_EQ(play::PlayScript::CurrentScore, INT_MAX);
    EXPECT_EQ(board::MakeCube::CardAmount, 9);
}

// Cells 7, 0 and 3 share face 3 without lying in a row or being tapped in cell order, so the match
// depends on the faces alone. The repeated tap on 0 must not count as the third tile, or the match
// would come one tap early with a tile used twice.
TEST_F(SelectTest, ThirdTileOfTheFaceMatches) {
    TapCell(7);
    TapCell(0);
    Wait();
    TapCell(0);  // already selected: ignored
    TapCell(3);
    EXPECT_EQ(play::PlayScript::CurrentScore, 10);
    EXPECT_EQ(board::MakeCube::CardAmount, 9);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 0.1f);
    // The order is that of the taps, because the new name carries the tap number before the cell:
    // "Removed0 7", "Removed1 0", "Removed2 3".
    const int cells[] = {7, 0, 3};
    for (int n = 0; n < 3; ++n) {
        const int c = cells[n];
        EXPECT_EQ(board()->Cells[c].Idx, -1);
        EXPECT_EQ(board()->Cells[c].Cobj->name(), "Removed" + std::to_string(n) + " " + std::to_string(c));
        EXPECT_EQ(board()->Cells[c].StatusScipt->Status, board::AutoCellsStatusProc::kRemoving);
        EXPECT_FALSE(Masked(c));
    }
    EXPECT_EQ(CountNamed("MyEliminateParticle"), 3);
    EXPECT_EQ(CountNamed("MyShockwave"), 1) << "one shockwave at a time";
    // The bursts stand where the tiles stood, turned to face up, and go after 1.5 s.
    bool found = false;
    for (auto& o : engine::World::Current().objects())
        if (o->name() == "MyEliminateParticle" &&
            glm::length(o->transform()->position() - Tile(7)->transform()->localPosition()) < 1e-4f) {
            found = true;
            EXPECT_NEAR(o->transform()->eulerAngles().x, 270.0f, 0.01f);
        }
    EXPECT_TRUE(found);
    // The two waits bracket the 1.5 s life of the bursts: all three are there after 1.4 s and none
    // after 1.6 s.
    Seconds(1.4f);
    EXPECT_EQ(CountNamed("MyEliminateParticle"), 3);
    Seconds(0.2f);
    EXPECT_EQ(CountNamed("MyEliminateParticle"), 0);
}

// The timer counts up: 2.5 plus one frame of 0.125 gives the logged 2.625, next to the 3.5 s limit
// for a quick match. Both numbers are exact in binary, so the text can be compared as it is. The
// same frame also outlasts the 0.1 s lock-out set by the second tile.
TEST_F(SelectTest, MatchLogsTheComboTimer) {
    board()->RepeatTime = 2.5f;
    TapCell(0);
    TapCell(1);
    Frames(1, 0.125f);
    TapCell(2);
    EXPECT_TRUE(log->Contains("RepeatTime 2.625 3.5"));
}

TEST_F(SelectTest, RemovedTilesCannotBeSelected) {
    TapCell(0);
    TapCell(1);
    Wait();
    TapCell(2);
    Wait();
    // A removed tile is tried under both names: the new one still belongs to an object but is no
    // longer a tile's name, and the old one belongs to nothing.
    TapName("Removed0 0");
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    TapCell(0);  // nothing of that name is left
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
}

TEST_F(SelectTest, NamesThatAreNoTileOfThisBoardAreIgnored) {
    // These objects really exist, so a tap on them cannot be ignored merely for want of an object.
    // The 20-digit number does not fit even a 64-bit integer, so reading the cell number has to
    // survive overflow as well as a number past the 12 cells.
    auto* stray = engine::GameObject::Create("Cell:0500");  // a cell past the board
    auto* huge = engine::GameObject::Create("Cell:99999999999999999999");
    auto* other = engine::GameObject::Create("Camera");
    (void)stray, (void)huge, (void)other;
    for (const char* name : {"Cell:0500", "Cell:99999999999999999999", "Camera", "Cell:0040", "", "MjMastObj"}) {
        TapName(name);
        EXPECT_EQ(board::MakeCube::SeledCount, 0) << name;
        EXPECT_FALSE(board()->SeledExp) << name;
    }
}

TEST_F(SelectTest, TapDuringTheLockOutChangesNothing) {
    // The hint is used here to start a lock-out. The tap must then leave the hint's timer and its
    // three markers as they were, besides selecting nothing.
    scripts->SendMessage("SetHint", 0);
    ASSERT_GT(board::MakeCube::BusyTime, 0.0f);
    const float hint = board()->ShowHintTime;
    TapCell(4);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_EQ(board()->ShowHintTime, hint);
    EXPECT_EQ(CountNamed("MjCubeBox__hint"), 3);
    EXPECT_FALSE(board()->SeledExp);
}

// Each event of the board asks the play scene for its sound; taps that change nothing, a refused
// hint or reshuffle ask for none.
struct SoundCase {
    // The label also becomes the test's name, so it may hold only letters and digits and must be
    // unique in the table.
    const char* label;
    std::vector<const char*> steps;  // cell numbers, "hint", "reshuffle", "wait"
    // The value 0 stands for no request, which works because PlaySoundIdx is set to 0 before the
    // last step.
    int sound;
};
// GoogleTest finds this function by the type's namespace and prints the label in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.label; }

class SoundTest : public SelectTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundTest, AsksForTheSoundOfWhatHappened) {
    const SoundCase c = GetParam();
    // One reshuffle is granted, so the first request succeeds and a second one finds none left.
    play::PlayScript::ReshuffleCount = 1;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        // Only the last step's request counts; the earlier ones are played in between.
        if (i + 1 == c.steps.size()) play::PlayScript::PlaySoundIdx = 0;
        const std::string step = c.steps[i];
        if (step == "hint") scripts->SendMessage("SetHint", 0);
        else if (step == "reshuffle") scripts->SendMessage("SetReshuffle", 0);
        else if (step == "wait") Seconds(3.1f);
        else TapCell(std::stoi(step));
        // Each step is followed by the pause, so that a tap after the second tile or after a match
        // is not swallowed by the lock-out.
        Wait();
    }
    EXPECT_EQ(play::PlayScript::PlaySoundIdx, c.sound);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SoundTest,
    ::testing::Values(SoundCase{"Match", {"0", "1", "2"}, play::PlayScript::SD_Paired},
                      SoundCase{"WrongThirdTile", {"0", "1", "4"}, play::PlayScript::SD_Error},
                      SoundCase{"WrongSecondTileIsANewSelection", {"0", "4"}, play::PlayScript::SD_Clicked},
                      SoundCase{"FirstTile", {"0"}, play::PlayScript::SD_Clicked},
                      SoundCase{"SecondTile", {"0", "1"}, play::PlayScript::SD_Clicked},
                      SoundCase{"Hint", {"hint"}, play::PlayScript::SD_Hint},
                      SoundCase{"HintWhileShown", {"hint", "hint"}, 0},
                      SoundCase{"Reshuffle", {"reshuffle"}, play::PlayScript::SD_Reshuffle},
                      SoundCase{"ReshuffleWithNoneLeft", {"reshuffle", "wait", "reshuffle"}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The three lists run in parallel, one entry per match, and may hold at most seven entries because
// the board has 21 tiles. Each gap must be at least 2, since two frames are spent between the taps
// of a match.
struct ComboCase {
    const char* label;
    std::vector<int> gapsEighths;  // time before each match's third tap, in 1/8 s
    std::vector<int> counts;       // RepeatCount after each match
    std::vector<int> bonus;        // BonusIdx after each match (-1 none)
};
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.label; }

class ComboTest : public BoardFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, QuickMatchesEarnBonusSteps) {
    const ComboCase c = GetParam();
    BuildScene();
    std::vector<int> faces;
    // Seven different faces are laid three in a row, so match m is made of cells 3m, 3m + 1 and 3m
    // + 2.
    for (int m = 0; m < 7; ++m)
        for (int i = 0; i < 3; ++i) faces.push_back(board::MakeCube::TabDefInit[m]);
    BuildWithFaces(Wall(21, 7), faces);
    Seconds(5.0f, 0.125f);
    for (size_t m = 0; m < c.gapsEighths.size(); ++m) {
        play::PlayScript::BonusIdx = -1;  // the play scene takes each bonus
        // A gap of 8 runs 6 frames here and one before each of the next two taps, so the third
        // taps lie 8 × 0.125 = 1 s apart. The frame after the second tap also clears its 0.1 s
        // lock-out.
        Frames(c.gapsEighths[m] - 2, 0.125f);
        TapCell(3 * static_cast<int>(m));
        Frames(1, 0.125f);
        TapCell(3 * static_cast<int>(m) + 1);
        Frames(1, 0.125f);
        TapCell(3 * static_cast<int>(m) + 2);
        ASSERT_EQ(board::MakeCube::CardAmount, 21 - 3 * static_cast<int>(m + 1)) << "match " << m;
        EXPECT_EQ(board()->RepeatCount, c.counts[m]) << "match " << m;
        EXPECT_EQ(play::PlayScript::BonusIdx, c.bonus[m]) << "match " << m;
    }
}

// Bonuses begin when the count reaches 3: in the quick run the fourth match gives step 0 and the
// fifth step 1. The other two runs never get past 2, so they earn none.
INSTANTIATE_TEST_SUITE_P(Timings, ComboTest,
                         ::testing::Values(
                             // The first match after the fly-in is never quick; then 1 s, 1 s, 2 s, 1 s apart.
                             ComboCase{"QuickRun", {8, 8, 8, 16, 8}, {0, 1, 2, 3, 4}, {-1, -1, -1, 0, 1}},
                             // A 4 s gap: the frame step has zeroed the count and the match does not count.
                             ComboCase{"SlowBreaksTheRun", {8, 8, 8, 32, 8}, {0, 1, 2, 0, 1}, {-1, -1, -1, -1, -1}},
                             // 3.375 s counts as quick, 3.625 s does not.
                             ComboCase{"EdgeOfTheWindow", {8, 27, 27, 29}, {0, 1, 2, 0}, {-1, -1, -1, -1}}),
                         [](const auto& info) { return std::string(info.param.label); });

class EndTest : public BoardFixture {};

TEST_F(EndTest, LastMatchClearsTheBoardAndSignalsTheEndHalfASecondLater) {
    BuildScene();
    BuildWithFaces(Wall(3), {9, 9, 9});
    Seconds(5.0f, 0.05f);
    TapCell(0);
    TapCell(1);
    Frames(3, 0.05f);
    TapCell(2);
    EXPECT_EQ(board::MakeCube::CardAmount, 0);
    EXPECT_FLOAT_EQ(board::MakeCube::BusyTime, 2.0f);
    EXPECT_EQ(board::MakeCube::enPairAmounmt, 0);
    EXPECT_EQ(board()->FinalDelayTime, 0.5f);
    // Nine frames make 0.45 s and eleven make 0.55 s, one step either side of the 0.5 s delay. The
    // later counts do the same for the 2 s lock: 38 frames are 1.9 s and 41 are 2.05 s. Stopping a
    // step short or past keeps float rounding from deciding the result.
    Frames(9, 0.05f);
    EXPECT_FALSE(board::MakeCube::FinalFlag);
    Frames(2, 0.05f);
    EXPECT_TRUE(board::MakeCube::FinalFlag);
    EXPECT_GT(board::MakeCube::BusyTime, 0.0f);
    Frames(27, 0.05f);
    EXPECT_GT(board::MakeCube::BusyTime, 0.0f) << "taps stay locked for 2 s";
    Frames(3, 0.05f);
    EXPECT_LE(board::MakeCube::BusyTime, 0.0f);
}

TEST_F(SelectTest, PickingRayFindsTheTilesAndTheirMatch) {
    EXPECT_EQ(PickTile(0), "Cell:0000");
    EXPECT_EQ(PickTile(1), "Cell:0001");
    Wait();
    EXPECT_EQ(PickTile(2), "Cell:0002");
    EXPECT_EQ(board::MakeCube::CardAmount, 9);
    EXPECT_EQ(play::PlayScript::CurrentScore, 10);
    // The shrinking tiles still stop the ray, under their new names, and are not taken.
    Wait();
    // The screen point is kept because it is used again after the tile's object has gone.
    const engine::Vector3 where = engine::Camera::main()->WorldToScreenPoint(Tile(1)->transform()->position());
    EXPECT_EQ(PickAtScreen(where), "Removed1 1");
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    Seconds(0.5f);
    EXPECT_EQ(PickAtScreen(where), "") << "removed tiles are gone";
}

TEST_F(SelectTest, TileColliderIsTheTileSize) {
    const engine::Vector3 c = Tile(4)->transform()->position();
    // Tile 4 itself must be hit, so a ray that passes it and strikes a neighbour counts as a miss.
    // Hitting at 0.88 and missing at 0.92 puts the half width between the two, about 1.8 for the
    // whole tile.
    auto ray = [&](float dx) {
        engine::RaycastHit hit;
        engine::Ray r{c + engine::Vector3(dx, 0, -30), engine::Vector3(0, 0, 1)};
        return engine::Physics::Raycast(r, hit, 200.0f) && hit.collider->gameObject() == Tile(4);
    };
    EXPECT_TRUE(ray(0.0f));
    EXPECT_TRUE(ray(0.88f));
    EXPECT_FALSE(ray(0.92f));
}
