#pragma once
#include <functional>
#include <string>

#include "engine/Input.h"

namespace app {

struct WindowRun {
    int width = 540;  // window size in points (portrait 9:16); offscreen pictures in pixels
    int height = 960;
    bool fitDisplay = false;         // the size is the default: a window shrinks to fit a small display
    std::string controllerMappings;  // a gamecontrollerdb.txt, read when it is there
    std::string placementFile;       // where the window's place and size are kept; empty: not kept
    bool fullscreen = false;
    int msaa = -1;           // samples per pixel; -1: what suits the renderer found
    std::string scene;       // empty: the first scene registered for the game
    std::string screenshot;  // PNG to write; renders offscreen, no display needed
    // Frames to run before the picture is taken (at 1/60 s each). With perFrame, the picture is
    // taken once perFrame has ended and at least this many frames have run.
    int frames = 60;
    // A locale chosen by the player ("zh_TW"); empty: the language the application took from
    // the environment stays.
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

// Opens the window (or an offscreen one for a picture), enters the scene and runs frames until
// the player quits, the game asks to quit, perFrame ends it or the picture is taken. Returns the
// process exit code: 0, or 1 with a message on standard error when the window, the scene or the
// picture fails.
int RunWindow(const WindowRun& run);

// Where the baked assets are when nothing set them: beside the build.
void UseBuiltAssetsByDefault();

}  // namespace app
