#pragma once
#include <functional>
#include <string>

#include "engine/Input.h"

namespace platform::sdl {

struct WindowOptions {
    int width = 540;   // window size in points (portrait 9:16); offscreen pictures in pixels
    int height = 960;
    bool fullscreen = false;
    std::string scene;       // empty: the first scene registered for the game
    std::string screenshot;  // PNG to write; renders offscreen, no display needed
    // Frames to run before the picture is taken (at 1/60 s each). With perFrame, the picture is
    // taken once perFrame has ended and at least this many frames have run.
    int frames = 60;
    std::string script;      // the script file, for the caller's perFrame; shown in messages only
    bool bench = false;      // measure the play scene (or the built-in tower) and print the results
    // The level the bench plays in challenge mode 2 once the play scene exists (the largest);
    // below 0 the built-in tower of 183 tiles is measured instead.
    int benchLevel = -1;
    // A locale chosen by the player ("zh_TW"); empty: the system's preferred locale decides.
    std::string locale;
    // Draw every frame, changed or not (for measuring what idle frames save).
    bool drawEveryFrame = false;
    // Called before each frame with the input queue the frame will read; returning false ends
    // the run (a window closes, a screenshot is taken).
    std::function<bool(engine::InputQueue&)> perFrame;
    // After each frame, with whether it was drawn (frames where nothing visible changed are not).
    std::function<void(bool drawn)> afterFrame;
    // The game going to the background (false) and coming back (true): advertising listens.
    std::function<void(bool foreground)> onForegroundChanged;
};

// Opens the window (or an offscreen one), enters the scene and runs the frame loop until the
// player quits, the game asks to quit or perFrame ends it. Returns the process exit code:
// 0, or 1 with a message on standard error when the window, the scene or the picture fails.
int RunWindow(const WindowOptions& options);

// The scene the bench falls back to: a tower of 183 tiles, a few of them selected, a particle
// burst and an interface strip. Registered by RunWindow under this name.
inline constexpr const char* kBenchSceneName = "RenderBench";
void RegisterBenchScene();

}  // namespace platform::sdl
