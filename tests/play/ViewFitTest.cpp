// Tiles a thumb can hit: the opening view fills the play area between the top bar and the
// bottom buttons with the shape, and the closest zoom makes every level's tiles big enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Screen.h"
#include "levels/CameraReach.h"
#include "levels/LevelCheck.h"
#include "levels/LevelTables.h"
#include "play/OrbitFit.h"
#include "play/TappableTiles.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// The usual least size of a touch target, in CSS pixels; the phone is 390 CSS pixels wide at a
// pixel ratio of 1.
constexpr float kThumbSize = 56.0f;

// The screen rectangle that a shape's corners cover, seen through a camera.
struct Extent {
    engine::Vector2 low{std::numeric_limits<float>::infinity()};
    engine::Vector2 high{-std::numeric_limits<float>::infinity()};
};

Extent ExtentOf(const engine::Camera& cam, const std::vector<engine::Vector3>& corners) {
    Extent e;
    const engine::Vector3 centre(0.0f, levels::kOrbitCentreY, 0.0f);
    for (const engine::Vector3& corner : corners) {
        const engine::Vector2 p(cam.WorldToScreenPoint(corner + centre));
        e.low = glm::min(e.low, p);
        e.high = glm::max(e.high, p);
    }
    return e;
}

class ViewFitTest : public PlayFixture {};

// The opening view of the first and the largest level of each mode, on phones and windows of
// both orientations: the shape sits in the middle of the play area, reaches one of its edges at
// some heading, and stays inside it at every heading the player turns it to.
TEST_F(ViewFitTest, TheOpeningViewCentresAndFillsTheShapeInThePlayArea) {
    struct Size {
        int w, h;
    } const sizes[] = {{360, 640}, {390, 844}, {1080, 1920}, {540, 960}, {844, 390}, {1920, 1080}};
    struct Level {
        int mode, level;
    };
    std::vector<Level> table;
    for (int mode : {levels::kModeEasy, levels::kModeChallengeA, levels::kModeChallengeB}) {
        table.push_back({mode, 0});
        table.push_back({mode, levels::LargestLevel(mode)});
    }
    for (const Level& lv : table) {
        for (const Size& size : sizes) {
            const int mode = lv.mode, level = lv.level;
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level) + " at " +
                         std::to_string(size.w) + "x" + std::to_string(size.h));
            engine::Screen::SetSize(size.w, size.h);
            play::PlayScript* play = StartLevel(mode, level);
            ASSERT_TRUE(play);
            UntilPlayable();
            engine::Camera* cam = engine::Camera::main();
            ASSERT_TRUE(cam);

            const play::PlayScript::OpeningView view = Play()->FitOpeningView();
            const engine::Vector4 area = view.area;
            const std::vector<engine::Vector3> corners = play::LevelTileCorners(levels::LevelString(mode, level));
            const Extent opening = ExtentOf(*cam, corners);
            // In the middle of the play area, across and up, within a few parts in a hundred.
            const engine::Vector2 middle((opening.low + opening.high) * 0.5f);
            EXPECT_NEAR((middle.x - area.x) / area.z, 0.5f, 0.03f);
            EXPECT_NEAR((middle.y - area.y) / area.w, 0.5f, 0.03f);

            // Every corner of every tile lies inside the play area, margin included, whichever
            // way the player turns the shape, and no further away than it must: at some heading
            // the shape reaches one of the area's edges.
            const engine::Vector3 at = cam->transform()->position();
            const engine::Quaternion facing = cam->transform()->rotation();
            const engine::Vector3 pivot(0.0f, levels::kOrbitCentreY, 0.0f);
            const engine::Vector3 aim = pivot + view.aim;
            float slack = std::numeric_limits<float>::infinity();  // the least gap to an edge, in parts of the area
            for (int heading = 0; heading < 360; heading += 5) {
                const engine::Quaternion turn =
                    engine::EulerToQuaternion(engine::Vector3(0.0f, static_cast<float>(heading), 0.0f));
                const engine::Vector3 eye = pivot + turn * engine::Vector3(0.0f, 0.0f, -glm::distance(at, pivot));
                cam->transform()->SetPosition(eye);
                cam->transform()->SetRotation(play::AimRotation(eye, aim, Play()->Tangents(area)));
                const Extent e = ExtentOf(*cam, corners);
                constexpr float kPixel = 1.0f;
                EXPECT_GE(e.low.x, area.x - kPixel) << heading;
                EXPECT_GE(e.low.y, area.y - kPixel) << heading;
                EXPECT_LE(e.high.x, area.x + area.z + kPixel) << heading;
                EXPECT_LE(e.high.y, area.y + area.w + kPixel) << heading;
                slack = std::min({slack, (e.low.x - area.x) / area.z, (area.x + area.z - e.high.x) / area.z,
                                  (e.low.y - area.y) / area.w, (area.y + area.w - e.high.y) / area.w});
            }
            EXPECT_LT(slack, 0.02f);
            cam->transform()->SetPosition(at);
            cam->transform()->SetRotation(facing);
            const float across = (opening.high.x - opening.low.x) / area.z;
            const float up = (opening.high.y - opening.low.y) / area.w;

            const std::vector<play::TappableTile> tiles = play::FindTappableTiles(*cam, 200.0f);
            std::printf(
                "mode %d level %d (%d tiles) at %dx%d: distance %.1f, fills %.0f%% across and %.0f%% up of a "
                "%.0fx%.0f area, middle off by %+.1f%% across and %+.1f%% up, %zu tappable tiles %.1f px apart "
                "(median)\n",
                mode, level, levels::LevelTileCount(levels::LevelString(mode, level)), size.w, size.h,
                play::ProtectCameraFromWallClip::closestDistance1, across * 100.0f, up * 100.0f, area.z, area.w,
                ((middle.x - area.x) / area.z - 0.5f) * 100.0f, ((middle.y - area.y) / area.w - 0.5f) * 100.0f,
                tiles.size(), play::MedianNeighbourDistance(tiles));
            TearDown();
            SetUp();
        }
    }
}

// A phone turned during play, either way: the shape goes back to the middle of the new play
// area, and the player's zoom stays.
TEST_F(ViewFitTest, TurningThePhoneKeepsTheShapeInTheMiddle) {
    struct Turn {
        int fromW, fromH, toW, toH;
    } const turns[] = {{390, 844, 844, 390}, {844, 390, 390, 844}, {1920, 1080, 540, 960}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.fromW) + "x" + std::to_string(turn.fromH) + " to " + std::to_string(turn.toW) +
                     "x" + std::to_string(turn.toH));
        engine::Screen::SetSize(turn.fromW, turn.fromH);
        ASSERT_TRUE(StartLevel(levels::kModeEasy, 0));
        UntilPlayable();
        play::ProtectCameraFromWallClip::closestDistance1 += 5.0f;
        const float zoom = play::ProtectCameraFromWallClip::closestDistance1;
        engine::Screen::SetSize(turn.toW, turn.toH);
        Frames(2, 1.0f / 30.0f);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        const engine::Vector4 area = Play()->PlayArea();
        const Extent e = ExtentOf(*cam, play::LevelTileCorners(levels::LevelString(levels::kModeEasy, 0)));
        const engine::Vector2 middle((e.low + e.high) * 0.5f);
        EXPECT_NEAR((middle.x - area.x) / area.z, 0.5f, 0.03f);
        EXPECT_NEAR((middle.y - area.y) / area.w, 0.5f, 0.03f);
        EXPECT_EQ(play::ProtectCameraFromWallClip::closestDistance1, zoom);
        TearDown();
        SetUp();
    }
}

// Every level of every table, seen level and from above at four headings, with the camera at the
// farthest point a pinch can leave it closest: the tiles a tap reaches stand at least a thumb
// apart on a phone.
TEST_F(ViewFitTest, TheClosestZoomMakesEveryLevelsTilesAThumbApart) {
    engine::Screen::SetSize(390, 844);
    ASSERT_TRUE(StartLevel(levels::kModeEasy, 0));
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    // Tiles of the test's own, placed as each level places them; the board itself is never built.
    std::vector<engine::GameObject*> pool;
    const engine::Vector3 pivot(0.0f, levels::kOrbitCentreY, 0.0f);
    float worst = std::numeric_limits<float>::infinity();
    int views = 0;
    std::string worstLevel;
    for (int mode : {levels::kModeEasy, levels::kModeChallengeA, levels::kModeChallengeB}) {
        for (int level = 0; level < levels::LevelCount(mode); ++level) {
            const std::vector<levels::TileBox> boxes = levels::LevelTileBoxes(levels::LevelString(mode, level));
            while (pool.size() < boxes.size()) {
                char name[16];
                std::snprintf(name, sizeof name, "Cell:%04d", static_cast<int>(pool.size()));
                engine::GameObject* tile = engine::GameObject::Create(name);
                tile->AddComponent<engine::BoxCollider>()->size = engine::Vector3(levels::kTileEdge);
                pool.push_back(tile);
            }
            for (size_t i = 0; i < pool.size(); ++i) {
                pool[i]->SetActive(i < boxes.size());
                if (i >= boxes.size()) continue;
                pool[i]->transform()->SetPosition(boxes[i].Centre);
                pool[i]->transform()->SetRotation(glm::quat_cast(boxes[i].Axes));
            }
            for (float tilt : {0.0f, 30.0f})
                for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
                    const engine::Quaternion turn = engine::EulerToQuaternion(engine::Vector3(tilt, heading, 0.0f));
                    cam->transform()->SetRotation(turn);
                    cam->transform()->SetPosition(pivot +
                                                  turn * engine::Vector3(0.0f, 0.0f, -levels::kGestureZoomNearest));
                    // A view into a hollow shape may show none: the player looks at the shape elsewhere.
                    const std::vector<play::TappableTile> tiles = play::FindTappableTiles(*cam, 200.0f);
                    if (tiles.size() < 3) continue;
                    ++views;
                    const float median = play::MedianNeighbourDistance(tiles);
                    if (median < worst) {
                        worst = median;
                        worstLevel = "mode " + std::to_string(mode) + " level " + std::to_string(level) + " tilt " +
                                     std::to_string(static_cast<int>(tilt)) + " heading " +
                                     std::to_string(static_cast<int>(heading));
                    }
                }
        }
    }
    std::printf("closest zoom at 390x844: over %d views, tappable tiles at least %.1f px apart (median), at %s\n",
                views, worst, worstLevel.c_str());
    EXPECT_GT(views, 612 * 4);
    EXPECT_GE(worst, kThumbSize) << worstLevel;
}

}  // namespace
}  // namespace play_test
