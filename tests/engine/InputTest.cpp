/*
 * Feeds finger, mouse, wheel and key events into a queue and checks the snapshot taken for each
 * frame. TakeFrame reports what came in since the last call and begins a new frame, so the order
 * of events and takes is what each test is about. Presses and releases show for one frame, while
 * held state carries over.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"

using engine::InputQueue;
using engine::InputSnapshot;
using engine::TouchPhase;
using engine::Vector2;

TEST(InputQueue, TheFirstFingerIsThePrimaryButtonAndMotionIsScaled) {
    InputQueue q;
    // The 3 is the finger's id; its later moves and its release must use the same one.
    q.TouchDown(3, Vector2(100, 200));
    InputSnapshot a = q.TakeFrame();
    ASSERT_EQ(a.touches.size(), 1u);
    EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(a.buttonDown[0]);
    EXPECT_EQ(a.pointer, Vector2(100, 200));

    q.TouchDown(4, Vector2(300, 200));  // a second finger does not press again
    q.TouchMove(3, Vector2(110, 195));
    InputSnapshot b = q.TakeFrame();
    EXPECT_FALSE(b.buttonDown[0]);
    EXPECT_TRUE(b.buttonHeld[0]);
    EXPECT_EQ(b.touches.size(), 2u);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(b.touches[1].phase, TouchPhase::Began);
    // GetAxis reads the snapshot set here, not the queue.
    engine::Input::SetSnapshot(b);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse X"), 1.0f);  // 10 pixels this frame
    // The finger moved by (10, -5), and at 0.1 for each pixel that gives 1.0 and -0.5.
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse Y"), -0.5f);

    q.TouchUp(4);  // the second finger leaving keeps the button held
    EXPECT_FALSE(q.TakeFrame().buttonUp[0]);
    q.TouchUp(3);
    InputSnapshot c = q.TakeFrame();
    EXPECT_TRUE(c.buttonUp[0]);
    // A lifted finger is still listed for one frame as Ended, then it is gone.
    ASSERT_EQ(c.touches.size(), 1u);
    EXPECT_EQ(c.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(q.TakeFrame().touches.empty());
    // The snapshot is shared by the whole program, so it is reset for the tests that follow.
    engine::Input::Reset();
}

TEST(InputQueue, AMouseIsAFingerOnlyWhenAsked) {
    for (bool asFinger : {false, true}) {
        InputQueue q;
        q.SetMouseIsFinger(asFinger);
        q.PointerDown(Vector2(10, 10));
        InputSnapshot down = q.TakeFrame();
        EXPECT_TRUE(down.buttonDown[0]);
        EXPECT_EQ(down.touches.size(), asFinger ? 1u : 0u);
        q.PointerMove(Vector2(30, 10));
        InputSnapshot move = q.TakeFrame();
        // From x = 10 to 30 since the last frame. The pointer reports it in both modes, the touch
        // only when the mouse counts as a finger.
        EXPECT_EQ(move.pointerDelta, Vector2(20, 0));
        if (asFinger) {
            EXPECT_EQ(move.touches.at(0).deltaPosition, Vector2(20, 0));
        }
        q.PointerUp(Vector2(30, 10));
        InputSnapshot up = q.TakeFrame();
        EXPECT_TRUE(up.buttonUp[0]);
        EXPECT_TRUE(q.TakeFrame().touches.empty());
    }
}

TEST(InputQueue, KeysAndWheelAreCountedPerFrame) {
    InputQueue q;
    q.KeyDown(engine::KeyCode::PageUp);
    q.Wheel(1.0f);
    q.Wheel(0.5f);
    InputSnapshot a = q.TakeFrame();
    EXPECT_TRUE(a.keysDown.count(engine::KeyCode::PageUp));
    EXPECT_FLOAT_EQ(a.wheel, 1.5f);
    // There was no release in between, so the key stays held without being pressed anew.
    q.KeyDown(engine::KeyCode::PageUp);  // auto-repeat is not a new press
    InputSnapshot b = q.TakeFrame();
    EXPECT_FALSE(b.keysDown.count(engine::KeyCode::PageUp));
    EXPECT_TRUE(b.keysHeld.count(engine::KeyCode::PageUp));
    // The wheel's sum starts from zero in every frame.
    EXPECT_EQ(b.wheel, 0.0f);
    EXPECT_EQ(engine::KeyFromName("Back"), engine::KeyCode::Escape);
    EXPECT_EQ(engine::KeyFromName("q"), engine::KeyCode::Q);
    EXPECT_EQ(engine::KeyFromName("Nope"), engine::KeyCode::None);
}
