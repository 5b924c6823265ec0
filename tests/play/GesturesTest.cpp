// Gestures on a level in play, through the input queue as the window delivers them: the camera
// turns with one finger, zooms with two or the wheel, and stops where its bounds say.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "play/TappableTiles.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class GesturesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        StartLevel(1, 3);
        UntilPlayable();
        rig = engine::GameObject::Find("FreeLookCameraRig")->GetComponent<play::FreeLookCam>();
    }
    float CameraDistance() const {
        engine::Camera* cam = engine::Camera::main();
        return glm::distance(cam->transform()->position(), cam->transform()->parent()->position());
    }
    // Two fingers land one after the other, wait until they count as a pinch, then the second
    // moves by `step` pixels a frame.
    void Pinch(float step, int frames) {
        input.TouchDown(0, engine::Vector2(150, 150));
        Frames(1, kDt);
        input.TouchDown(1, engine::Vector2(450, 150));
        Frames(12, kDt);  // 0.2 s: past the 0.15 s a pinch needs
        for (int i = 0; i < frames; ++i) {
            input.TouchMove(1, engine::Vector2(450 + step * static_cast<float>(i + 1), 150));
            Frames(1, kDt);
        }
        input.TouchUp(1);
        input.TouchUp(0);
        Frames(2, kDt);
    }
    // Moves finger 0 from `from` by `step` a frame for `frames` frames.
    void Swipe(engine::Vector2 from, engine::Vector2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            input.TouchMove(0, from + step * static_cast<float>(i + 1));
            Frames(1, kDt);
        }
    }
    play::FreeLookCam* rig = nullptr;
};

TEST_F(GesturesTest, SpreadingStopsJustBelow20) {
    play::ProtectCameraFromWallClip::closestDistance1 = 20.5f;
    Pinch(10.0f, 6);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 19.35f, 1e-4f);
    EXPECT_NEAR(CameraDistance(), 19.35f, 1e-3f);
}

TEST_F(GesturesTest, PinchingStopsJustAbove90) {
    play::ProtectCameraFromWallClip::closestDistance1 = 89.5f;
    Pinch(-10.0f, 6);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 90.65f, 1e-4f);
    EXPECT_NEAR(CameraDistance(), 90.65f, 1e-3f);
}

TEST_F(GesturesTest, TheWheelStopsAtItsBounds) {
    play::ProtectCameraFromWallClip::closestDistance1 = 20.5f;
    for (int i = 0; i < 3; ++i) {
        input.Wheel(1.0f);
        Frames(1, kDt);
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 18.775f, 1e-4f);
    play::ProtectCameraFromWallClip::closestDistance1 = 89.5f;
    for (int i = 0; i < 3; ++i) {
        input.Wheel(-1.0f);
        Frames(1, kDt);
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 91.225f, 1e-4f);
}

TEST_F(GesturesTest, OneFingerTurnsTheBoardAndLiftingAfterAPauseStopsIt) {
    const float before = rig->LookAngle();
    input.TouchDown(0, engine::Vector2(40, 640));
    Frames(12, kDt);
    EXPECT_EQ(rig->LookAngle(), before) << "a finger held still turns nothing";
    Swipe(engine::Vector2(40, 640), engine::Vector2(30, 0), 5);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 3.0f) << "30 pixels a frame, unhalved";
    EXPECT_GT(rig->LookAngle(), before + 4 * 3.0f * 1.5f - 1e-3f);
    Frames(8, kDt);  // held still past the flick's moment: the last rate stays in force
    input.TouchUp(0);
    Frames(2, kDt);
    EXPECT_EQ(play::FreeLookCam::RotXVal, 0.0f);
    const float stopped = rig->LookAngle();
    Frames(5, kDt);
    EXPECT_EQ(rig->LookAngle(), stopped);
}

// A fast swipe in a phone-sized window, 100 pixels a frame, turns at the fastest rate; lifted
// while moving, the board runs on for a moment, slowing down, and stops.
TEST_F(GesturesTest, AFastSwipeTurnsAndFlicksOn) {
    engine::Screen::SetSize(1080, 1920);
    const float before = rig->LookAngle();
    input.TouchDown(0, engine::Vector2(100, 900));
    Frames(12, kDt);
    Swipe(engine::Vector2(100, 900), engine::Vector2(100, 0), 6);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 7.5f);
    EXPECT_GT(rig->LookAngle(), before + 5 * 7.5f * 1.5f - 1e-3f);
    input.TouchUp(0);
    Frames(3, kDt);
    const float lifted = rig->LookAngle();
    const float rate = play::FreeLookCam::RotXVal;
    EXPECT_GT(rate, 0.5f) << "the flick runs on";
    EXPECT_LT(rate, 7.5f) << "and slows down";
    Frames(30, kDt);
    EXPECT_EQ(play::FreeLookCam::RotXVal, 0.0f) << "within half a second";
    const float settled = rig->LookAngle();
    EXPECT_GT(settled, lifted + rate * 1.5f);
    EXPECT_LT(settled, lifted + 70.0f) << "a moment, not a spin";
    Frames(5, kDt);
    EXPECT_EQ(rig->LookAngle(), settled);
}

// A press on a tile that moves is a turn: it selects nothing. The same tile tapped is picked.
TEST_F(GesturesTest, ADragFromATileSelectsNothingAndTurnsTheBoard) {
    engine::Camera* cam = engine::Camera::main();
    const std::vector<play::TappableTile> tiles = play::FindTappableTiles(*cam, 200.0f);
    ASSERT_FALSE(tiles.empty());
    const engine::Vector2 on = tiles.front().screen;
    const float before = rig->LookAngle();
    input.TouchDown(0, on);
    Frames(12, kDt);
    Swipe(on, engine::Vector2(25, 0), 4);
    Frames(8, kDt);
    input.TouchUp(0);
    Frames(4, kDt);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_GT(rig->LookAngle(), before + 10.0f);

    const std::vector<play::TappableTile> now = play::FindTappableTiles(*cam, 200.0f);
    ASSERT_FALSE(now.empty());
    input.TouchDown(0, now.front().screen);
    Frames(1, kDt);
    input.TouchUp(0);
    Frames(1, kDt);
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
}

// For 0.3 s after an accepted hint a pinch does nothing (the turn rates during that time are the
// input tests' business).
TEST_F(GesturesTest, AHintHoldsTouchesOffForAMoment) {
    Play()->OnButtonHint();
    ASSERT_TRUE(log->Contains("GUI Hint"));
    play::ProtectCameraFromWallClip::closestDistance1 = 50.0f;
    input.TouchDown(0, engine::Vector2(150, 150));
    input.TouchDown(1, engine::Vector2(450, 150));
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        input.TouchMove(1, engine::Vector2(450 + 10.0f * static_cast<float>(i + 1), 150));
        Frames(1, kDt);
    }
    EXPECT_EQ(play::ProtectCameraFromWallClip::closestDistance1, 50.0f);
    // Once the hold is over the same pinch zooms.
    for (int i = 12; i < 30; ++i) {
        input.TouchMove(1, engine::Vector2(450 + 10.0f * static_cast<float>(i + 1), 150));
        Frames(1, kDt);
    }
    EXPECT_LT(play::ProtectCameraFromWallClip::closestDistance1, 50.0f);
    input.TouchUp(1);
    input.TouchUp(0);
}

}  // namespace
}  // namespace play_test
