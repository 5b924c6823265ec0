// Picking, drag thresholds, pinch and wheel: the play controller's input checks against crafted
// frames of input, on a bare scene with one tile and a board that records what it is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "tests/TestWorld.h"

namespace play_test {
namespace {

// Feeds hand-made input snapshots to the play controller and checks what it picks, how fast it
// turns the camera and how far it zooms. For picking, Frame runs the tap gesture and then the ray
// and mouse checks, and a picked tile's name arrives at BoardRecorder as a message. Turning and
// zooming are tested by calling a single check directly, so those tests first set the finger
// counts and times that earlier frames would have built up. Results land in statics of the camera
// classes, which is why tests give them a starting value. The constant is the length of one frame.
constexpr float kDt = 1.0f / 60.0f;

// Stands in for the board: remembers the names it is sent.
class BoardRecorder : public engine::Behaviour {
public:
    BoardRecorder() { on("SeledObject", &BoardRecorder::SeledObject); }
    void SeledObject(std::string name) { picked.push_back(std::move(name)); }
    std::vector<std::string> picked;
};

class InputTest : public testing_support::TestWorld {
protected:
    // The camera stands 83 units in front of the tile at the same height, 8, so the tile appears
    // at the centre of the screen. The tag is what lets Camera::main find it, and TileOnScreen
    // depends on that.
    void SetUp() override {
        TestWorld::SetUp();
        engine::GameObject* cam = engine::GameObject::Create("Cam");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition(engine::Vector3(0, 8, -83));
        auto* c = cam->AddComponent<engine::Camera>();
        c->fieldOfView = 30.0f;
        tile = engine::GameObject::Create("Cell:0007");
        tile->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1.8f);
        tile->transform()->SetPosition(engine::Vector3(0, 8, 0));
        board = engine::GameObject::Create("Scripts")->AddComponent<BoardRecorder>();
        play = engine::GameObject::Create("PlayManager")->AddComponent<play::PlayScript>();
        // In play: no lock-outs running.
        play->StartRunFlag = true;
        play->CheckRayTime = -1;
        play->CheckTouchTime = -1;
        play->CheckTouchTime1 = -1;
        // Frame hands kDt to the tap gesture only. The checks count their lock-outs down by the
        // engine's step time, so it has to be the same value.
        engine::Time::SetStepDelta(kDt);
    }

    engine::Vector2 TileOnScreen() const {
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(0, 8, 0));
        return engine::Vector2(p.x, p.y);
    }

    // The first frame of a press has the button both down and held. Further fingers land 100
    // pixels apart to the right. To use the result for a later frame of the same press, clear
    // buttonDown.
    static engine::InputSnapshot Press(engine::Vector2 at, int touches = 1) {
        engine::InputSnapshot s;
        s.buttonDown[0] = s.buttonHeld[0] = true;
        s.pointer = at;
        for (int i = 0; i < touches; ++i) {
            engine::Touch t;
            t.fingerId = i;
            t.position = at + engine::Vector2(100.0f * i, 0.0f);
            s.touches.push_back(t);
        }
        return s;
    }

    // The finger is still listed in the frame it lifts, with its phase set to Ended, and the
    // button is up but no longer held.
    static engine::InputSnapshot Release(engine::Vector2 at) {
        engine::InputSnapshot s;
        s.buttonUp[0] = true;
        s.pointer = at;
        s.touches.push_back(engine::Touch{0, at, engine::Vector2(0.0f), engine::TouchPhase::Ended});
        return s;
    }

    // One frame of the play controller's input: the tap gesture, then the checks in their order.
    void Frame(const engine::InputSnapshot& s) {
        // The tap gesture has to see the snapshot before the ray check, since a release must pick
        // in its own frame. CheckTouch is not run here; tests of turning and pinching call it
        // themselves.
        engine::Input::SetSnapshot(s);
        play->Tap.Update(kDt);
        play->Checkray();
        play->CheckMouse();
    }

    engine::GameObject* tile = nullptr;
    BoardRecorder* board = nullptr;
    play::PlayScript* play = nullptr;
};

TEST_F(InputTest, ATapPicksTheFirstObjectOnItsRayWhenReleased) {
    Frame(Press(TileOnScreen()));
    EXPECT_TRUE(board->picked.empty()) << "the press alone picks nothing";
    EXPECT_TRUE(play->MouseDownFlag);
    // The press starts a lock-out of 0.05 s, yet its own release one frame later still picks. The
    // release then starts the lock-out afresh.
    EXPECT_FLOAT_EQ(play->CheckRayTime, 0.05f);
    EXPECT_FLOAT_EQ(play->CheckTouchTime, 0.05f - kDt) << "set, and counted down by the mouse check";
    Frame(Release(TileOnScreen()));
    ASSERT_EQ(board->picked, std::vector<std::string>{"Cell:0007"});
    EXPECT_FALSE(play->MouseDownFlag);
    EXPECT_FLOAT_EQ(play->CheckRayTime, 0.05f);

    // A press and its release within one frame are a tap too.
    play->CheckRayTime = -1;
    // Button down, held and up all in one snapshot, as happens when a whole tap fits between two
    // frames.
    engine::InputSnapshot quick = Press(TileOnScreen());
    quick.buttonUp[0] = true;
    Frame(quick);
    EXPECT_EQ(board->picked.size(), 2u);

    // A tap on empty space far from the tile picks nothing.
    play->CheckRayTime = -1;
    Frame(Press(engine::Vector2(5, 5)));
    Frame(Release(engine::Vector2(5, 5)));
    EXPECT_EQ(board->picked.size(), 2u);
}

// A press followed for some frames: how far it wanders (a part of the screen's short side) and
// for how long, and whether a second finger joins; only a tap picks.
TEST_F(InputTest, OnlyAPressThatStaysPutAndEndsSoonIsATap) {
    // The cases close in on both limits from either side: a wander of 0.015 of the short side is
    // still a tap and 0.03 is not; 0.95 s is still a tap and 3 s is not.
    struct Case {
        const char* name;
        float wander;
        float seconds;
        bool secondFinger;
        bool picks;
    } const cases[] = {
        {"StaysPut", 0.0f, 0.1f, false, true},
        {"WithinTheSlop", 0.015f, 0.1f, false, true},
        {"PastTheSlopAndBack", 0.03f, 0.1f, false, false},
        {"SlowAndCareful", 0.0f, 0.8f, false, true},
        {"SlowWithinTheSlop", 0.015f, 0.8f, false, true},
        {"AlmostTooLong", 0.0f, 0.95f, false, true},
        {"HeldWhileThinking", 0.0f, 3.0f, false, false},
        {"ASecondFingerJoins", 0.0f, 0.1f, true, false},
    };
    // The slop scales with the window: with a short side of 600 pixels, 0.015 is 9 pixels and 0.03
    // is 18.
    const float side = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->picked.clear();
        // The release that ended the previous case started a lock-out, which would swallow this
        // case's press.
        play->CheckRayTime = -1;
        const engine::Vector2 at = TileOnScreen();
        Frame(Press(at));
        // The press takes the first frame and the loop the rest. With 6 frames, the pointer is a
        // third, two thirds and then all of the way out at steps 1, 2 and 3, and stays there until
        // the last held frame.
        const int frames = static_cast<int>(c.seconds / kDt);
        for (int i = 1; i < frames; ++i) {
            // Out to the furthest point half way, then back.
            const float out = i <= frames / 2 ? static_cast<float>(i) / (frames / 2) : 1.0f;
            engine::InputSnapshot held =
                Press(at + engine::Vector2(c.wander * side * out, 0.0f), c.secondFinger ? 2 : 1);
            // The last held frame and the release are back at the starting point. Comparing only
            // the two ends would see no movement, so the case that goes past the slop passes only
            // if the furthest distance is remembered.
            if (i == frames - 1) held.pointer = at;
            // Press marks the button as newly down; left set, each held frame would look like
            // another press.
            held.buttonDown[0] = false;
            Frame(held);
        }
        Frame(Release(at));
        EXPECT_EQ(board->picked.size(), c.picks ? 1u : 0u);
    }
}

// One reason to refuse a pick per case: a positive busy or rep time on the board, a second finger,
// or a button under the pointer. The last two leave both times at 0.
struct PickCase {
    const char* name;
    float busy, rep;
    int touches;
    bool onButton;
};

class PickRefusedTest : public InputTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickRefusedTest, PicksNothingAndLeavesTheDragToTheTouchCheck) {
    const PickCase c = GetParam();
    board::MakeCube::BusyTime = c.busy;
    board::MakeCube::RepTime = c.rep;
    // At 2000 by 3000 the button lies over the tile's place on the screen, so the same press that
    // would otherwise pick the tile falls on the button.
    if (c.onButton) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* b = engine::GameObject::Create("PbHint");
        b->transform()->SetParent(canvas->transform(), false);
        b->AddComponent<engine::ui::RectTransform>()->size = engine::Vector2(2000, 3000);
        b->AddComponent<engine::ui::Button>();
        engine::ui::Canvas::FitAll();
    }
    Frame(Press(TileOnScreen(), c.touches));
    // The flag must stay down: a refused press may not be taken up as a mouse drag either.
    EXPECT_FALSE(play->MouseDownFlag);
    engine::InputSnapshot up = Release(TileOnScreen());
    // The second finger is still listed when the first one lifts, so the release does not look
    // like that of a single finger.
    if (c.touches == 2) up.touches.push_back(engine::Touch{1, TileOnScreen() + engine::Vector2(100, 0)});
    Frame(up);
    EXPECT_TRUE(board->picked.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PickRefusedTest,
                         ::testing::Values(PickCase{"BoardBusy", 0.1f, -0.01f, 1, false},
                                           PickCase{"Reshuffling", -0.01f, 0.3f, 1, false},
                                           PickCase{"TwoFingersDown", 0, 0, 2, false},
                                           PickCase{"OnAButton", 0, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ASecondTapWithinTheLockOutAfterAReleasePicksNothing) {
    Frame(Press(TileOnScreen()));
    Frame(Release(TileOnScreen()));
    ASSERT_EQ(board->picked.size(), 1u);
    EXPECT_FLOAT_EQ(play->CheckRayTime, 0.05f);
    // After a release the drag threshold is 0.25. The "AfterARelease" drag case starts from that
    // value.
    EXPECT_FLOAT_EQ(play->MoveEnableVal, 0.25f);
    // The lock-out counts down through 0.05, 0.033, 0.017, ~0 before presses count again.
    Frame(Press(TileOnScreen()));
    Frame(Release(TileOnScreen()));
    EXPECT_EQ(board->picked.size(), 1u);
    // Empty frames let time pass without input. With the two frames of the refused tap they make
    // four, 0.067 s in all, which outlasts the lock-out of 0.05 s.
    Frame(engine::InputSnapshot{});
    Frame(engine::InputSnapshot{});
    Frame(Press(TileOnScreen()));
    Frame(Release(TileOnScreen()));
    EXPECT_EQ(board->picked.size(), 2u);
}

// A tap that hits no tile takes the nearest tile a tap can reach, while it is nearer than half
// the way to that tile's nearest neighbour; a lone tile takes taps within its own size. Offsets
// are in world units beside the tile at the orbit centre (1.8 across); a neighbour stands 2.4
// to its right.
TEST_F(InputTest, ANearMissPicksTheTileItWasMeantFor) {
    // Tiles reach 0.9 from their centres, so these offsets miss the first one. Half the way to the
    // neighbour is 1.2: 1.05 above is near enough and 1.4 is not. In the gap, 1.35 to the right is
    // 1.05 from the second tile and so belongs to it. Without a neighbour the limit is the tile's
    // size, 1.8, which lets 1.6 in and keeps 2.0 out.
    struct Case {
        const char* name;
        bool neighbour;
        engine::Vector3 offset;
        const char* picked;  // "" for none
    } const cases[] = {
        {"JustOffTheTop", true, {0.0f, 1.05f, 0.0f}, "Cell:0007"},
        {"InTheGapNearerTheFirst", true, {1.05f, 0.0f, 0.0f}, "Cell:0007"},
        {"InTheGapNearerTheSecond", true, {1.35f, 0.0f, 0.0f}, "Cell:0008"},
        {"TooFarAbove", true, {0.0f, 1.4f, 0.0f}, ""},
        {"LoneTileWithinItsSize", false, {0.0f, 1.6f, 0.0f}, "Cell:0007"},
        {"LoneTileBeyondItsSize", false, {0.0f, 2.0f, 0.0f}, ""},
    };
    engine::GameObject* second = engine::GameObject::Create("Cell:0008");
    second->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1.8f);
    second->transform()->SetPosition(engine::Vector3(2.4f, 8, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The neighbour is switched off for the lone-tile cases. An inactive tile must neither be
        // picked nor shorten the reach of the first one.
        second->SetActive(c.neighbour);
        board->picked.clear();
        play->CheckRayTime = -1;
        // Offsets are given in the world and projected to pixels, so the cases hold for whatever
        // window size the test runs in.
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(0, 8, 0) + c.offset);
        Frame(Press(engine::Vector2(p.x, p.y)));
        Frame(Release(engine::Vector2(p.x, p.y)));
        if (*c.picked) EXPECT_EQ(board->picked, std::vector<std::string>{c.picked});
        else EXPECT_TRUE(board->picked.empty());
    }
}

// One frame of a drag: the threshold before, the motion axes ("Mouse X/Y", pixels x 0.1), the
// rates after. Rates start at 9 so a kept rate shows.
struct DragCase {
    const char* name;
    float threshold, x, y;
    float rotX, rotY, thresholdAfter;
};

class TouchDragTest : public InputTest, public ::testing::WithParamInterface<DragCase> {};
class MouseDragTest : public InputTest, public ::testing::WithParamInterface<DragCase> {};

// Dividing by the motion scale undoes the scaling the engine applies, so the checks read exactly x
// and y: with a scale of 0.1, x = 1 is sent as 10 pixels. The button is held but not newly down,
// as in the middle of a drag.
engine::InputSnapshot Motion(float x, float y, bool touch) {
    engine::InputSnapshot s;
    s.pointerDelta = engine::Vector2(x, y) / engine::Input::kMotionScale;
    s.buttonHeld[0] = true;
    if (touch)
        s.touches.push_back(engine::Touch{0, engine::Vector2(300, 300), s.pointerDelta, engine::TouchPhase::Moved});
    return s;
}

TEST_P(TouchDragTest, OneFingerTurnsAtTheMotionRate) {
    const DragCase c = GetParam();
    // A single call stands for a frame in mid-drag, so the count left by the previous frame
    // matches the one finger in the snapshot, and 0.5 s is well past the time a finger needs to
    // settle.
    play->TouchCountO = 1;
    play->TouchOneTime = 0.5f;
    play->MoveEnableVal = c.threshold;
    play::FreeLookCam::RotXVal = play::FreeLookCam::RotYVal = 9.0f;
    engine::Input::SetSnapshot(Motion(c.x, c.y, true));
    play->CheckTouch();
    EXPECT_NEAR(play::FreeLookCam::RotXVal, c.rotX, 1e-5f);
    EXPECT_NEAR(play::FreeLookCam::RotYVal, c.rotY, 1e-5f);
    EXPECT_FLOAT_EQ(play->MoveEnableVal, c.thresholdAfter);
}

// X is checked first, by its size without the sign. Once 1.0 passes 0.5, the threshold drops to
// 0.01 within the same call, which is why a y of 0.2 then counts, while a y of 0.3 alone does not.
// Rates are capped at 7.5 in both directions, so -30 gives -7.5. An axis that stays below the
// threshold keeps its old 9.
INSTANTIATE_TEST_SUITE_P(Thresholds, TouchDragTest,
                         ::testing::Values(DragCase{"StartsAboveTheThreshold", 0.5f, 1.0f, 0.0f, 1.0f, 9.0f, 0.01f},
                                           DragCase{"BelowTheThresholdKeepsTheRates", 0.5f, 0.4f, -0.4f, 9.0f, 9.0f,
                                                    0.5f},
                                           // A fast swipe turns at the fastest rate.
                                           DragCase{"FastSwipeIsCapped", 0.5f, 10.0f, 0.0f, 7.5f, 9.0f, 0.01f},
                                           DragCase{"FastSwipeBack", 0.5f, -30.0f, 0.0f, -7.5f, 9.0f, 0.01f},
                                           DragCase{"JustBelowTheJump", 0.5f, 7.4f, 0.0f, 7.4f, 9.0f, 0.01f},
                                           DragCase{"YUsesTheLoweredThreshold", 0.5f, 1.0f, 0.2f, 1.0f, 0.2f, 0.01f},
                                           DragCase{"YAloneNeedsTheFullThreshold", 0.5f, 0.0f, 0.3f, 9.0f, 9.0f, 0.5f},
                                           DragCase{"AfterARelease", 0.25f, -0.3f, 0.0f, -0.3f, 9.0f, 0.01f},
                                           DragCase{"OnceTurning", 0.01f, -0.02f, 0.02f, -0.02f, 0.02f, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MouseDragTest, ThePrimaryButtonTurnsAtHalfTheRate) {
    const DragCase c = GetParam();
    // CheckMouse is called without a press before it, so the flag that an accepted press would
    // have raised is set by hand.
    play->MouseDownFlag = true;
    play->TouchOneTime = 0.5f;
    play->MoveEnableVal = c.threshold;
    play::FreeLookCam::RotXVal = play::FreeLookCam::RotYVal = 9.0f;
    engine::Input::SetSnapshot(Motion(c.x, c.y, false));
    play->CheckMouse();
    EXPECT_NEAR(play::FreeLookCam::RotXVal, c.rotX, 1e-5f);
    EXPECT_NEAR(play::FreeLookCam::RotYVal, c.rotY, 1e-5f);
    EXPECT_FLOAT_EQ(play->MoveEnableVal, c.thresholdAfter);
}

// The cap comes before the halving: -8 becomes -7.5 and then -3.75, where halving alone would give
// -4. A motion of exactly 0.5 does not pass a threshold of 0.5; it has to be greater.
INSTANTIATE_TEST_SUITE_P(Thresholds, MouseDragTest,
                         ::testing::Values(DragCase{"Halved", 0.5f, 1.0f, 0.6f, 0.5f, 0.3f, 0.01f},
                                           DragCase{"BelowTheThreshold", 0.5f, 0.5f, 0.0f, 9.0f, 9.0f, 0.5f},
                                           DragCase{"Fast", 0.5f, 0.0f, -8.0f, 9.0f, -3.75f, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames in which no turn may happen set both rates to 0, or leave them alone during a lock-out.
TEST_F(InputTest, TheTouchCheckStopsOrHoldsTheTurn) {
    // A settled time of exactly 0.15 s still stops the turn, so a finger needs longer than that.
    // The lock-out case differs from the stops: it returns with the rates untouched, so the 9
    // survives.
    struct Case {
        const char* name;
        int touches;
        float oneTime, lockout;
        float expected;
    };
    const Case cases[] = {
        {"NoFinger", 0, 0.5f, -1.0f, 0.0f},
        {"FingerNotYetSettled", 1, 0.15f, -1.0f, 0.0f},
        {"ThreeFingers", 3, 0.5f, -1.0f, 0.0f},
        {"DuringTheTouchLockOut", 1, 0.5f, 0.2f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count from the previous frame is set equal to the fingers in the snapshot, so no
        // case is mistaken for a finger just landing or lifting.
        play->TouchCountO = c.touches;
        play->TouchOneTime = c.oneTime;
        play->CheckTouchTime1 = c.lockout;
        play::FreeLookCam::RotXVal = play::FreeLookCam::RotYVal = 9.0f;
        engine::InputSnapshot s = Motion(1.0f, 1.0f, false);
        for (int i = 0; i < c.touches; ++i) s.touches.push_back(engine::Touch{i, engine::Vector2(100.0f * i, 50)});
        engine::Input::SetSnapshot(s);
        play->CheckTouch();
        EXPECT_EQ(play::FreeLookCam::RotXVal, c.expected);
        EXPECT_EQ(play::FreeLookCam::RotYVal, c.expected);
    }
}

// CheckMouse sets a rate of 1.0, half of the motion, and CheckTouch then clears it because no
// finger is down. The mouse's rate therefore lasts only until the touch check runs, and the order
// of the two calls decides the outcome.
TEST_F(InputTest, AMouseDragWithoutTouchesDoesNotTurnTheCamera) {
    play->MouseDownFlag = true;
    play->TouchOneTime = 0.5f;
    engine::Input::SetSnapshot(Motion(2.0f, 0.0f, false));
    play->CheckMouse();
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 1.0f);
    play->CheckTouch();
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 0.0f);
}

// Pinch steps from a start distance; the fingers move apart (+) or together (-) by 10 pixels a
// step, far beyond the 1.85-pixel dead band.
struct PinchCase {
    const char* name;
    float start;
    float spread;
    int steps;
    float result;
};

class PinchTest : public InputTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, ZoomsByStepsWithinItsBounds) {
    const PinchCase c = GetParam();
    play::ProtectCameraFromWallClip::closestDistance1 = c.start;
    // Two fingers were already down in the previous frame and have been so for 0.5 s, longer than
    // a pinch needs to be recognised.
    play->TouchCountO = 2;
    play->TouchTwoTime = 0.5f;
    float gap = 300.0f;
    // The loop makes one call more than there are steps, because the first call only takes the gap
    // of 300 as its reference. Three steps of 10 then give gaps of 310, 320 and 330 and three
    // zooms.
    for (int i = 0; i <= c.steps; ++i, gap += c.spread) {
        engine::InputSnapshot s;
        s.touches = {engine::Touch{0, engine::Vector2(200, 600)}, engine::Touch{1, engine::Vector2(200 + gap, 600)}};
        engine::Input::SetSnapshot(s);
        play->CheckTouch();
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, c.result, 1e-4f);
}

// A step is 1.15, and the bound is tested before stepping, so the distance may pass it by less
// than one step: 20.5 goes to 19.35 and stays there for the other steps. In the slow pinch the gap
// grows by 1 a call: 301 is within the dead band, 302 steps and becomes the reference, 303 waits
// and 304 steps again, two steps in all.
INSTANTIATE_TEST_SUITE_P(Bounds, PinchTest,
                         ::testing::Values(PinchCase{"ApartStopsBelow20", 20.5f, 10.0f, 4, 19.35f},
                                           PinchCase{"TogetherStopsAbove90", 89.5f, -10.0f, 4, 90.65f},
                                           PinchCase{"ApartThreeSteps", 50.0f, 10.0f, 3, 50.0f - 3 * 1.15f},
                                           PinchCase{"WithinTheDeadBand", 50.0f, 1.8f, 1, 50.0f},
                                           // A slow pinch adds up: the reference stays until a step.
                                           PinchCase{"SlowPinchAddsUp", 50.0f, 1.0f, 4, 50.0f - 2 * 1.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    float start, wheel;
    int frames;
    float result;
};

class WheelTest : public InputTest, public ::testing::WithParamInterface<WheelCase> {};

// The wheel needs no finger counts or settling time: a frame with the wheel turned is one step, as
// long as the distance is still within its bounds.
TEST_P(WheelTest, ZoomsEachFrameWithinItsBounds) {
    const WheelCase c = GetParam();
    play::ProtectCameraFromWallClip::closestDistance1 = c.start;
    for (int i = 0; i < c.frames; ++i) {
        engine::InputSnapshot s;
        s.wheel = c.wheel;
        engine::Input::SetSnapshot(s);
        play->CheckMouse();
    }
    EXPECT_NEAR(play::ProtectCameraFromWallClip::closestDistance1, c.result, 1e-4f);
}

// A step is 1.725 whatever the size of the wheel value; only its sign counts, so 2.0 moves as far
// as 1.0 would. As with the pinch, a bound can be passed by less than one step: 20.5 stops at
// 18.775 and 89.5 at 91.225.
INSTANTIATE_TEST_SUITE_P(Bounds, WheelTest,
                         ::testing::Values(WheelCase{"ForwardStopsBelow20", 20.5f, 1.0f, 3, 18.775f},
                                           WheelCase{"BackStopsAbove90", 89.5f, -0.5f, 3, 91.225f},
                                           WheelCase{"TwoFramesCloser", 50.0f, 2.0f, 2, 50.0f - 2 * 1.725f},
                                           WheelCase{"NoWheel", 50.0f, 0.0f, 3, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
