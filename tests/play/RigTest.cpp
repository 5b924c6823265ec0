// The orbit rig: turn and tilt from the shared rates, the distance smoothing and its bounds, and
// the keyboard zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "tests/TestWorld.h"

namespace play_test {
namespace {

// One smoothing step: a point worked out by hand from the formula, or a rule every step keeps.
struct SmoothCase {
    const char* name;
    float current, target, velocity, smoothTime, dt;
    float result, velocityAfter;
};

class SmoothDistanceTest : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothDistanceTest, MovesAsWorkedOut) {
    const SmoothCase c = GetParam();
    float v = c.velocity;
    float r = play::ProtectCameraFromWallClip::SmoothDistance(c.current, c.target, v, c.smoothTime, c.dt);
    EXPECT_NEAR(r, c.result, 1e-4f);
    EXPECT_NEAR(v, c.velocityAfter, 1e-4f);
}

// omega = 2/T, x = omega dt, k = 1/(1 + x + 0.48x^2 + 0.235x^3), t = (v + omega c) dt,
// v' = (v - omega t) k, result = target + (c + t) k.
INSTANTIATE_TEST_SUITE_P(
    Steps, SmoothDistanceTest,
    ::testing::Values(
        // T 0.4, dt 0.1: omega 5, x 0.5, k 1/1.649375; c 10, t 5, v' -15.158, result 9.094.
        SmoothCase{"OutFromRest", 10.0f, 0.0f, 0.0f, 0.4f, 0.1f, 15.0f / 1.649375f, -25.0f / 1.649375f},
        // T 0.05, dt 0.02: omega 40, x 0.8, k 1/2.227520; c -2, t -1.6, v' 64/2.22752 ... moving in.
        SmoothCase{"InFromRest", 3.0f, 5.0f, 0.0f, 0.05f, 0.02f, 5.0f + (-3.6f) / 2.22752f, 64.0f / 2.22752f},
        // A step that would pass the target stops on it, at rest.
        SmoothCase{"NoOvershoot", 0.1f, 0.0f, -50.0f, 0.4f, 0.1f, 0.0f, 0.0f},
        // No time passes: the distance stays where it is.
        SmoothCase{"ZeroTime", 7.0f, 2.0f, 0.0f, 0.4f, 0.0f, 7.0f, 0.0f},
        // Already there.
        SmoothCase{"AtTarget", 4.0f, 4.0f, 0.0f, 0.4f, 0.1f, 4.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class RigTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Time::SetTimeScale(1.0f);
        rig = engine::GameObject::Create("Rig");
        pivot = engine::GameObject::Create("Pivot");
        pivot->transform()->SetParent(rig->transform(), false);
        pivot->transform()->SetLocalPosition(engine::Vector3(0, 8, 0));
        cam = engine::GameObject::Create("Cam");
        cam->transform()->SetParent(pivot->transform(), false);
        cam->transform()->SetLocalPosition(engine::Vector3(0, 0, -10));
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        look = rig->AddComponent<play::FreeLookCam>();
        look->m_TurnSmoothing = 0.0f;
        protect = rig->AddComponent<play::ProtectCameraFromWallClip>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        TestWorld::TearDown();
    }
    float CameraDistance() const { return -cam->transform()->localPosition().z; }

    engine::GameObject* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* cam = nullptr;
    play::FreeLookCam* look = nullptr;
    play::ProtectCameraFromWallClip* protect = nullptr;
};

TEST_F(RigTest, ZoomDistanceWinsOverWhatThePivotSees) {
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
    wall->transform()->SetPosition(engine::Vector3(0, 8, -4));
    play::ProtectCameraFromWallClip::closestDistance1 = 83.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(protect->OriginalDistance(), 10.0f);
    EXPECT_FLOAT_EQ(CameraDistance(), 83.0f);
    EXPECT_TRUE(protect->protecting);
    EXPECT_NEAR(glm::distance(cam->transform()->position(), pivot->transform()->position()), 83.0f, 1e-3f);
}

TEST_F(RigTest, CameraComesInFrontOfABlockerAndGoesBackWhenItIsGone) {
    play::ProtectCameraFromWallClip::closestDistance1 = 0.5f;
    Frames(2);
    EXPECT_FLOAT_EQ(CameraDistance(), 10.0f);
    EXPECT_FALSE(protect->protecting);

    engine::GameObject* tile = engine::GameObject::Create("Tile");
    tile->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1.8f);
    tile->transform()->SetPosition(engine::Vector3(0, 8, -5));
    // The near face is 4.1 behind the pivot; three smoothing times bring the camera within a few
    // per cent of it.
    Frames(9);  // 0.15 s = 3 x clipMoveTime
    EXPECT_TRUE(protect->protecting);
    EXPECT_LT(CameraDistance(), 4.1f + 0.2f);
    EXPECT_GT(CameraDistance(), 3.9f);

    engine::Destroy(tile);
    Frames(72);  // 1.2 s = 3 x returnTime
    EXPECT_FALSE(protect->protecting);
    EXPECT_GT(CameraDistance(), 9.8f);
    EXPECT_LE(CameraDistance(), 10.0f);
}

// With nothing moving the casts are not repeated; a blocker switched off or on, or tagged as
// the player, must still be seen in the next frame.
TEST_F(RigTest, AStillCameraSeesABlockerSwitchedOrRetagged) {
    play::ProtectCameraFromWallClip::closestDistance1 = 0.5f;
    engine::GameObject* tile = engine::GameObject::Create("Tile");
    auto* box = tile->AddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(1.8f);
    tile->AddComponent<engine::Rigidbody>()->isKinematic = true;
    tile->transform()->SetPosition(engine::Vector3(0, 8, -5));
    Frames(30);
    ASSERT_TRUE(protect->protecting);
    box->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(protect->protecting) << "switched off";
    box->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(protect->protecting) << "switched on";
    tile->SetTag(protect->dontClipTag);
    Frames(1);
    EXPECT_FALSE(protect->protecting) << "tagged as the player";
}

TEST_F(RigTest, TiltIsClampedAndTheTurnAccumulates) {
    Frames(1);
    play::FreeLookCam::RotYVal = 30.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->TiltAngle(), -45.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(look->TiltAngle(), -45.0f);
    play::FreeLookCam::RotYVal = -100.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->TiltAngle(), 75.0f);
    play::FreeLookCam::RotYVal = 0.0f;

    play::FreeLookCam::RotXVal = 2.0f;
    Frames(10);
    EXPECT_FLOAT_EQ(look->LookAngle(), 30.0f);
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 30.0f, 1e-3f);
    // The camera looks at the pivot from the tilted side.
    EXPECT_NEAR(pivot->transform()->localEulerAngles().x, 75.0f, 1e-3f);
    EXPECT_GT(cam->transform()->position().y, pivot->transform()->position().y);
}

TEST_F(RigTest, AutoReturnTiltFollowsTheRateDirectly) {
    look->m_VerticalAutoReturn = true;
    Frames(1);
    play::FreeLookCam::RotYVal = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->TiltAngle(), -22.5f);
    play::FreeLookCam::RotYVal = -3.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->TiltAngle(), 75.0f);
    play::FreeLookCam::RotYVal = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(look->TiltAngle(), 0.0f);
}

TEST_F(RigTest, TimeScaleZeroFreezesTheTurnButNotTheDistance) {
    play::ProtectCameraFromWallClip::closestDistance1 = 40.0f;
    Frames(2);
    engine::Time::SetTimeScale(0.0f);
    play::FreeLookCam::RotXVal = 5.0f;
    play::ProtectCameraFromWallClip::closestDistance1 = 60.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(look->LookAngle(), 0.0f);
    EXPECT_FLOAT_EQ(CameraDistance(), 60.0f);
}

TEST_F(RigTest, CreationZeroesTheRates) {
    play::FreeLookCam::RotXVal = 3.0f;
    play::FreeLookCam::RotYVal = 3.0f;
    engine::GameObject* other = engine::GameObject::Create("OtherRig");
    engine::GameObject* c = engine::GameObject::Create("OtherCam");
    c->transform()->SetParent(other->transform(), false);
    c->AddComponent<engine::Camera>();
    other->AddComponent<play::FreeLookCam>();
    EXPECT_EQ(play::FreeLookCam::RotXVal, 0.0f);
    EXPECT_EQ(play::FreeLookCam::RotYVal, 0.0f);
}

TEST_F(RigTest, FollowsThePlayerInTheChosenStep) {
    engine::GameObject* player = engine::GameObject::Create("Hero");
    player->SetTag("Player");
    player->transform()->SetPosition(engine::Vector3(10, 0, 0));
    Frames(1, 0.02f);  // start finds the player
    EXPECT_EQ(look->Target(), player);
    Frames(1, 0.02f);  // one fixed step of 0.02 s
    EXPECT_NEAR(rig->transform()->position().x, 10.0f * 0.02f, 1e-4f);

    look->m_UpdateType = play::AbstractTargetFollower::UpdateType::ManualUpdate;
    const float x = rig->transform()->position().x;
    Frames(5, 0.02f);
    EXPECT_FLOAT_EQ(rig->transform()->position().x, x);
    look->ManualUpdate();
    EXPECT_GT(rig->transform()->position().x, x);
}

// The keyboard zoom: 1.15 a frame while its 0.2 s run, within 13..120. Frames of 0.03 s: the timer
// is above 0 for seven of them.
struct ZoomCase {
    const char* name;
    float start;
    bool in;
    float afterFirstFrame, afterAll;
};

class KeyboardZoomTest : public testing_support::TestWorld, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(KeyboardZoomTest, MovesWhileItsTimerRuns) {
    const ZoomCase c = GetParam();
    play::PlayScript* play = engine::GameObject::Create("P")->AddComponent<play::PlayScript>();
    play::ProtectCameraFromWallClip::closestDistance1 = c.start;
    (c.in ? play->ZoominTime : play->ZoomoutTime) = 0.2f;
    play->UpdateCloseDistance(0.03f);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, c.afterFirstFrame, 1e-4f);
    for (int i = 0; i < 30; ++i) play->UpdateCloseDistance(0.03f);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, c.afterAll, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardZoomTest,
                         ::testing::Values(ZoomCase{"InStopsBelow13", 14.0f, true, 12.85f, 12.85f},
                                           ZoomCase{"InForSevenFrames", 83.0f, true, 81.85f, 83.0f - 7 * 1.15f},
                                           ZoomCase{"OutStopsAbove120", 119.5f, false, 120.65f, 120.65f},
                                           ZoomCase{"OutForSevenFrames", 83.0f, false, 84.15f, 83.0f + 7 * 1.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
