#pragma once
#include <SDL.h>

#include <map>
#include <set>

#include "engine/Input.h"

namespace platform::sdl {

// What an event means to the window beyond input.
enum class WindowSignal { None, Quit, Resized, Exposed, Background, Foreground };

// Turns SDL events into the engine's input events, in drawable pixels from the bottom-left.
// SDL gives fingers in 0..1 of the window from the top-left and the mouse in window points
// (fewer than the drawable's pixels on high-density screens); both are converted here.
class SdlInput {
public:
    // Window size in points and drawable size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    WindowSignal Translate(const SDL_Event& event, engine::InputQueue& queue);
    // Lets go of every held button, finger and key: once the window loses focus their release
    // would never arrive and they would stay held.
    void ReleaseAll(engine::InputQueue& queue);

    static engine::KeyCode KeyFor(SDL_Scancode scancode);

private:
    engine::Vector2 MousePixels(int x, int y) const;
    int FingerId(SDL_FingerID finger, bool create);

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to small ids 0, 1, 2 ...
    std::set<int> buttons_;
    std::set<engine::KeyCode> keys_;
    engine::Vector2 pointer_{0.0f};
};

}  // namespace platform::sdl
