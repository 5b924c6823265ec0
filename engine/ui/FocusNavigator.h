#pragma once
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

// Keyboard focus over the interface buttons that can be pressed now: Tab and Shift+Tab go
// through them in reading order, the arrows to the nearest one in that direction on the screen,
// Return and Space press the focused one. The keys it acts on are taken out of the frame's
// input, so a scene does not act on them a second time.
//
// The buttons are those of the topmost canvas that has any, each one only where it is not
// covered by another button, and the scene's focus targets that no button covers. A scene with a world to play in (the board) offers it each frame
// as a stop of its own: the focus rests there first, Tab goes on to the buttons and back, and
// while it is there the keys are left to the scene.
class FocusNavigator {
public:
    // Once a frame, before the buttons take the frame's presses.
    static void Process();
    // The same over the buttons under `root` only (a modal panel that takes every key).
    static void ProcessWithin(GameObject* root);

    // The focused button or target; null on the world stop or when nothing can be focused.
    static Component* focused();
    // The ring is shown from the first key that moves or presses the focus until the next
    // press of the pointer, so it is seen by who uses the keys and by no one else.
    static bool ringShown();
    // The scene offers its world as a focus stop for this frame and the next, with the place the
    // focus has in it (a tile under the keys' cursor: the ring goes round it, and Return or
    // Space taps its middle), or none.
    static void OfferWorldStop(const Vector4* focus = nullptr);
    static bool onWorldStop();
    // Shows the ring as a key would (a gamepad's first move).
    static void ShowRing();
    static void Reset();

    // The index in `rects` (screen rectangles: x, y of the bottom-left corner, width, height) of
    // the nearest one in direction `dir` from `from`'s middle; -1 if there is none that way.
    static int Nearest(const std::vector<Vector4>& rects, Vector4 from, Vector2 dir);
    // Reading order of `rects`: rows from the top down, then left to right within a row.
    static std::vector<size_t> ReadingOrder(const std::vector<Vector4>& rects);
};

}  // namespace engine::ui
