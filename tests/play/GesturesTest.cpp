// Gestures on a level in play, through the input queue as the window delivers them: the camera
// turns with one finger, zooms with two or the wheel, and stops where its bounds say.
#include <gtest/gtest.h>

#include "engine/Camera.h"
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
    play::FreeLookCam* rig = nullptr;
};

TEST_F(GesturesTest, SpreadingStopsJustBelow23) {
    play::ProtectCameraFromWallClip::closestDistance1 = 23.5f;
    Pinch(10.0f, 6);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 22.35f, 1e-4f);
    EXPECT_NEAR(CameraDistance(), 22.35f, 1e-3f);
}

TEST_F(GesturesTest, PinchingStopsJustAbove90) {
    play::ProtectCameraFromWallClip::closestDistance1 = 89.5f;
    Pinch(-10.0f, 6);
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 90.65f, 1e-4f);
    EXPECT_NEAR(CameraDistance(), 90.65f, 1e-3f);
}

TEST_F(GesturesTest, TheWheelStopsAtItsBounds) {
    play::ProtectCameraFromWallClip::closestDistance1 = 23.5f;
    for (int i = 0; i < 3; ++i) {
        input.Wheel(1.0f);
        Frames(1, kDt);
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 21.775f, 1e-4f);
    play::ProtectCameraFromWallClip::closestDistance1 = 89.5f;
    for (int i = 0; i < 3; ++i) {
        input.Wheel(-1.0f);
        Frames(1, kDt);
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, 91.225f, 1e-4f);
}

TEST_F(GesturesTest, OneFingerTurnsTheBoardAndLiftingStopsIt) {
    const float before = rig->LookAngle();
    input.TouchDown(0, engine::Vector2(40, 640));
    Frames(12, kDt);
    EXPECT_EQ(rig->LookAngle(), before) << "a finger held still turns nothing";
    for (int i = 0; i < 5; ++i) {
        input.TouchMove(0, engine::Vector2(40 + 30.0f * static_cast<float>(i + 1), 640));
        Frames(1, kDt);
    }
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 3.0f) << "30 pixels a frame, unhalved";
    EXPECT_GT(rig->LookAngle(), before + 4 * 3.0f * 1.5f - 1e-3f);
    input.TouchUp(0);
    Frames(3, kDt);
    EXPECT_EQ(play::FreeLookCam::RotXVal, 0.0f);
    const float stopped = rig->LookAngle();
    Frames(5, kDt);
    EXPECT_EQ(rig->LookAngle(), stopped);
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
