#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

// Where the player left the window: its place and size on the desktop while not full screen,
// and whether it was full screen. Kept in a small file so the next start opens it the same.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

// A screen's usable area in desktop coordinates.
struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The file's text and back; nullopt for text that is not a placement (damaged, hand-edited,
// of sizes no window has).
std::optional<WindowPlacement> ParsePlacement(const std::string& text);
std::string FormatPlacement(const WindowPlacement& placement);

// The placement fitted to the screens present now: kept on the screen that holds most of it
// (the first screen when none does, as after a monitor was unplugged), no larger than that
// screen's area and moved inside it.
WindowPlacement FitToScreens(WindowPlacement placement, const std::vector<ScreenArea>& screens);

// Reads the placement kept at `path`; nullopt when there is none or it cannot be used.
std::optional<WindowPlacement> LoadPlacement(const std::string& path);
// Keeps the placement at `path`, replacing the old file whole; false with a log line on failure.
bool SavePlacement(const std::string& path, const WindowPlacement& placement);

}  // namespace platform::sdl
