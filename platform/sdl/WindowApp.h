#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "platform/FrameLoop.h"
#include "platform/sdl/SdlWindow.h"

namespace platform::sdl {

struct WindowConfig {
    int width = 540;  // in points (portrait 9:16); offscreen in pixels
    int height = 960;
    bool fitDisplay = false;  // a default size: shrunk to fit a small display
    bool fullscreen = false;
    // Hidden, drawn through EGL without a display (pictures, benches); no sound.
    bool offscreen = false;
    FrameLoop::Drawing drawing = FrameLoop::Drawing::WhenChanged;
    int samples = -1;  // per pixel; -1: what suits the renderer found
    // A locale chosen by the player ("zh_TW"); empty: the language the application took from
    // the environment stays.
    std::string locale;
    // Where the window's place and size are kept between starts (empty: not kept). Used when
    // the size is the default one (fitDisplay) and the window is shown.
    std::string placementFile;
    // Extra game-controller mappings (SDL's gamecontrollerdb.txt format), read when present.
    std::string controllerMappings;
    // The game going to the background (false) and coming back (true): advertising listens.
    std::function<void(bool foreground)> onForegroundChanged;
};

// The desktop backend: an SDL window with its OpenGL ES context, sound and the player's locale,
// and the frame loop in it.
class WindowApp {
public:
    WindowApp() = default;
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    bool Open(const WindowConfig& config, std::string* error);
    FrameLoop& loop() { return *loop_; }
    SdlWindow& window() { return window_; }

    // The desktop driver: frames at the display's pace until the player or the game quits, or
    // beforeFrame (given the input queue the frame will read) returns false.
    void Run(const std::function<bool(engine::InputQueue&)>& beforeFrame = {},
             const std::function<void(bool drawn)>& afterFrame = {});

private:
    SdlWindow window_;
    std::unique_ptr<FrameLoop> loop_;  // after the window: its GL objects go first
    bool audio_ = false;
    std::string placementFile_;
};

}  // namespace platform::sdl
