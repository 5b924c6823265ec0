// The fly-in: delays by tile number, path choice by side, hidden until started, landing, and
// the end-of-fly-in signal.
#include "engine/PathCreator.h"
#include "engine/ReducedMotion.h"
#include "engine/Resources.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Follows tiles from the build to their landing. BuildLevel gives a tile a PathFollower and a path
// object under PathMastObj; the tile waits hidden for its delay, shows itself, flies along the
// path and ends where the path object stands. The tests step time by hand with Frames and Seconds
// and watch the follower's state, the renderer and the number of path objects left, which falls to
// zero once the tiles have landed. RunPathFlag is the board's signal that the fly-in is over.
class FlyInTest : public BoardFixture {
protected:
    // The start point of a path prefab, relative to its object.
    static engine::Vector3 PrefabStart(const std::string& name) {
        engine::GameObject* o = engine::Instantiate(engine::Resources::LoadPrefab(name));
        const engine::Vector3 start = o->GetComponent<engine::PathCreator>()->GetPointAtDistance(0.0f);
        // The point is already copied out, so the object can go; left alive, it would stay in the
        // scene of the calling test.
        engine::Destroy(o);
        return start;
    }
    // Indexed by tile number. The pointer is borrowed from the board's reference, so tests that
    // read it do so while the tile is still flying or waiting.
    board::PathFollower* Follower(int n) const { return board()->PathScripts[n].Get(); }
    // Looks at the renderer and not at whether the object is active: a waiting tile is hidden but
    // must still be updated to count down its delay.
    bool Visible(int cell) const { return Tile(cell)->GetComponent<engine::Renderer>()->enabled(); }
};

}  // namespace

TEST_F(FlyInTest, SideOfTheTileChoosesThePath) {
    BuildScene();
    std::vector<TileSpec> tiles(5);
    // Values on both sides of the limit: exactly 2 or -2 still counts as the middle, and a
    // hundredth more picks a side path.
    const float xs[] = {2.0f, 2.01f, -2.0f, -2.01f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        tiles[i].x = xs[i];
        tiles[i].z = static_cast<float>(i) * 2.5f;
    }
    board()->BuildLevel(0, Shape(tiles));
    // A tile at positive x takes the Left path and one at negative x the Right path, so side tiles
    // cross over from the far side.
    const char* expected[] = {"Paths/PathStart", "Paths/PathStartLeft", "Paths/PathStart", "Paths/PathStartRight",
                              "Paths/PathStart"};
    for (int n = 0; n < 5; ++n) {
        board::PathFollower* f = Follower(n);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->pathCreator);
        engine::GameObject* path = f->pathCreator->gameObject();
        EXPECT_EQ(path->name(), "Path0" + std::to_string(n));
        EXPECT_EQ(path->transform()->parent(), engine::GameObject::Find("PathMastObj")->transform());
        // The path sits where the tile's record puts the tile, so that it ends there.
        EXPECT_LT(glm::length(path->transform()->localPosition() -
                              engine::Vector3(xs[n], 0.0f, static_cast<float>(n) * 2.5f)),
                  1e-3f);
        // Taking away the path's own position makes the start comparable with PrefabStart, which
        // reads an instance that has not been moved.
        const engine::Vector3 start = f->pathCreator->GetPointAtDistance(0.0f) - path->transform()->position();
        EXPECT_LT(glm::length(start - PrefabStart(expected[n])), 1e-4f) << "tile " << n << " wants " << expected[n];
    }
}

TEST_F(FlyInTest, PathsEndAtTheirOriginStartAwayAndAreShortEnough) {
    for (const char* name : {"Paths/PathStart", "Paths/PathStartLeft", "Paths/PathStartRight"}) {
        engine::GameObject* o = engine::Instantiate(engine::Resources::LoadPrefab(name));
        ASSERT_NE(o, nullptr) << name;
        auto* path = o->GetComponent<engine::PathCreator>();
        ASSERT_NE(path, nullptr) << name;
        // The time check below bounds this length: at speed 15, 3.1 + length / 15 < 4.6 means a
        // path shorter than 22.5 units.
        const float length = path->length();
        // Stop holds the sample at the end of the path; wrapping round at the full length would
        // give the start point instead.
        EXPECT_LT(glm::length(path->GetPointAtDistance(length, engine::EndOfPathInstruction::Stop)), 1e-4f) << name;
        const engine::Vector3 start = path->GetPointAtDistance(0.0f);
        EXPECT_GT(glm::length(start), 12.0f) << name;
        EXPECT_LT(start.z, -5.0f) << name << " starts toward the camera";
        // The last tile starts about 3.1 s after the build and must land before 4.8 s.
        EXPECT_LT(3.1f + length / 15.0f, 4.6f) << name;
    }
    EXPECT_LT(PrefabStart("Paths/PathStartLeft").x, -5.0f);
    EXPECT_GT(PrefabStart("Paths/PathStartRight").x, 5.0f);
}

TEST_F(FlyInTest, DelaysGrowWithTheTileNumberAndTheFlagRisesAt4Point8Seconds) {
    BuildScene();
    menu::MenuScript::SelChallenge = 0;  // level 0 of the Easy table: 51 tiles
    scripts->SendMessage("Start0", 0);
    ASSERT_EQ(board::MakeCube::CardDefAmount, 51);
    // Three seconds are shared among the tiles: 3 / 51 is about 0.059 s from one start to the
    // next. Tile 50 thus waits 0.1 + 50 * 3 / 51, about 3.04 s.
    EXPECT_FLOAT_EQ(board()->PathDivStepTime, 3.0f / 51.0f);
    EXPECT_NEAR(board()->RunPathTime, 4.8f, 1e-4f);
    EXPECT_FLOAT_EQ(Follower(0)->DelayTime, 0.1f);
    EXPECT_NEAR(Follower(50)->DelayTime, 0.1f + 150.0f / 51.0f, 1e-5f);
    for (int n = 0; n < 51; ++n) {
        board::PathFollower* f = Follower(n);
        EXPECT_EQ(f->StartFlag, board::PathFollower::kWaiting);
        EXPECT_FLOAT_EQ(f->Speed, 15.0f);
        EXPECT_TRUE(f->StartHint);
        EXPECT_FALSE(Visible(n)) << "tile " << n << " waits hidden";
        // A waiting tile already has its FixedRotate, before it has moved at all.
        EXPECT_LT(glm::length(Tile(n)->transform()->localEulerAngles() - f->FixedRotate), 1e-3f);
    }
    Frames(1, 0.05f);
    EXPECT_FALSE(Visible(0));
    Frames(1, 0.05f);  // 0.1 s: tile 0 shows itself
    EXPECT_TRUE(Visible(0));
    EXPECT_EQ(Follower(0)->StartFlag, board::PathFollower::kFlying);
    // Tile 1 is due at about 0.159 s and the clock stands at 0.1 s.
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(50));
    // 1 + 1 + 93 steps of 0.05 s make 4.75 s, just short of 4.8 s.
    Frames(93, 0.05f);  // 4.75 s after the build
    EXPECT_FALSE(board::MakeCube::RunPathFlag);
    // Two steps lead to 4.85 s, so the check does not hang on how the sum rounds at 4.8 s exactly.
    Frames(2, 0.05f);
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
    for (int n = 0; n < 51; ++n) EXPECT_TRUE(Visible(n));
    EXPECT_EQ(engine::GameObject::Find("PathMastObj")->transform()->childCount(), 0) << "all landed";
}

TEST_F(FlyInTest, LongFrameStartsTheTileAndItMovesFromTheNextFrame) {
    BuildScene();
    board()->BuildLevel(0, Shape(Wall(3)));
    board::PathFollower* f = Follower(0);
    const engine::Vector3 start = Tile(0)->transform()->position();
    Frames(1, 0.2f);  // more than the 0.1 s delay
    EXPECT_EQ(f->StartFlag, board::PathFollower::kFlying);
    EXPECT_TRUE(Visible(0));
    // The 0.1 s left over after the delay is dropped, not flown, so the position must be exactly
    // the same.
    EXPECT_EQ(Tile(0)->transform()->position(), start);
    EXPECT_EQ(f->distanceTravelled, 0.0f);
    Frames(1, 0.2f);
    // One frame of 0.2 s at speed 15 is 3 units along the path. The straight distance checked next
    // may be shorter on a curve, hence its lower bound of 2.5.
    EXPECT_FLOAT_EQ(f->distanceTravelled, 3.0f);
    EXPECT_GT(glm::length(Tile(0)->transform()->position() - start), 2.5f);
}

TEST_F(FlyInTest, StartingATileTwiceDoesNothing) {
    BuildScene();
    board()->BuildLevel(0, Shape(Wall(3)));
    board::PathFollower* f = Follower(1);
    // BuildLevel has already done this for tile 1. A second call must add neither a follower nor a
    // path object, and the board must keep the first follower.
    board()->InitPathObject(Tile(1), 1);
    EXPECT_EQ(Tile(1)->GetComponents<board::PathFollower>().size(), 1u);
    EXPECT_EQ(Follower(1), f);
    EXPECT_EQ(engine::GameObject::Find("PathMastObj")->transform()->childCount(), 3);
}

TEST_F(FlyInTest, MissingPathLeavesTheTileVisibleInItsPlace) {
    const engine::Prefab* prefab = engine::Resources::LoadPrefab("Paths/PathStart");
    // The prefab registry outlives this test, so the real builder is kept to be put back.
    auto saved = prefab->build;
    engine::Resources::RegisterPrefab("Paths/PathStart", [] { return static_cast<engine::GameObject*>(nullptr); });
    BuildScene();
    board()->BuildLevel(0, Shape(Wall(6)));  // cells 2 and 3 sit in the middle
    // Put back straight after the build, before any check, so that later tests get the real path.
    engine::Resources::RegisterPrefab("Paths/PathStart", saved);
    const engine::Vector3 place = Tile(2)->transform()->localPosition();
    // Cell 2 is in the middle and would use the missing path, so it is not hidden. Cell 0, at x
    // -5.5, uses a side path and flies as usual; it lands in its place below.
    EXPECT_TRUE(Visible(2));
    EXPECT_FALSE(Visible(0));
    Seconds(5.0f);
    EXPECT_EQ(Tile(2)->transform()->localPosition(), place);
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
    EXPECT_LT(glm::length(Tile(0)->transform()->localPosition() - engine::Vector3(-5.5f, 5.8f, -6.0f)), 1e-3f);
}

// With reduced motion the shape assembles in a second: every tile lands in its place before
// play begins, as in the long fly-in.
TEST_F(FlyInTest, ReducedMotionShortensTheFlyInAndEveryTileLands) {
    // A failed ASSERT leaves the test early; the destructor still turns the setting off for the
    // tests that follow.
    struct Guard {
        ~Guard() { engine::ReducedMotion::SetChosen(false); }
    } guard;
    engine::ReducedMotion::SetChosen(true);
    BuildScene();
    menu::MenuScript::SelChallenge = 0;  // level 0 of the Easy table: 51 tiles
    scripts->SendMessage("Start0", 0);
    ASSERT_EQ(board::MakeCube::CardDefAmount, 51);
    // Read before the flight, because the path objects are gone once the tiles have landed.
    std::vector<engine::Vector3> places;
    // Each path ends at its own object, which stands where the tile belongs.
    for (int n = 0; n < 51; ++n) places.push_back(Follower(n)->pathCreator->gameObject()->transform()->position());
    // The limit of 600 frames, 10 s at 60 a second, ends the loop if the flag does not rise.
    int frames = 0;
    while (!board::MakeCube::RunPathFlag && frames < 600) Frames(1), ++frames;
    const float seconds = static_cast<float>(frames) / 60.0f;
    // The tolerance of 0.02 s accepts 59 to 61 frames.
    EXPECT_NEAR(seconds, 1.0f, 0.02f) << "the long fly-in takes 4.8 s";
    EXPECT_EQ(engine::GameObject::Find("PathMastObj")->transform()->childCount(), 0) << "all landed";
    for (int n = 0; n < 51; ++n) {
        EXPECT_TRUE(Visible(n));
        EXPECT_LT(glm::length(Tile(n)->transform()->position() - places[size_t(n)]), 1e-3f) << "tile " << n;
    }
}
