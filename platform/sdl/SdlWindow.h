#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "platform/FrameLoop.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/WindowPlacement.h"

namespace platform::sdl {

// The game's window with its OpenGL ES 3.0 context, and the events that reach it.
class SdlWindow : public FrameHost {
public:
    struct Config {
        int width = 540;
        int height = 960;
        // The size is the game's default, not the player's: on a display too small for it the
        // window shrinks, keeping its shape, to fit the display's free area.
        bool fitDisplay = false;
        bool fullscreen = false;
        bool hidden = false;  // offscreen pictures: nothing is shown
        // Samples per pixel for smooth edges; -1: 4, or none on a software renderer.
        int samples = -1;
        std::string title = "Tritile";
        // Where the player left the window last time; used when the size is the default one.
        std::optional<WindowPlacement> placement;
        // Game controllers are taken unless hidden; this file adds to SDL's mappings of them.
        std::string controllerMappings;
    };

    // The largest size of the shape w x h, at most w x h itself, whose window (with room for
    // the title bar and borders that the desktop adds) fits a free area of areaW x areaH.
    static void FitInside(int& w, int& h, int areaW, int areaH);

    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open(const Config& config, std::string* error);
    void Close();
    // Shows the picture at `pngPath` as the window's icon (title bar, task switcher); false
    // with the reason when it cannot be read.
    bool SetIcon(const std::string& pngPath, std::string* error);

    // Every pending event into the queue; window events update the state below.
    void PollEvents(engine::InputQueue& queue) override;
    // Handles one event (PollEvents calls it; tests feed it directly).
    void HandleEvent(const SDL_Event& event, engine::InputQueue& queue);

    bool quitRequested() const override { return quit_; }
    bool foreground() const { return foreground_; }
    // Not minimised, and not hidden unless it was opened hidden for offscreen pictures.
    bool visible() const override;
    // True once after the window was exposed or resized: what it shows must be drawn again.
    bool TakeRedraw() override;
    void Present() override;
    void ApplyCursorState() override;

    int drawableWidth() const override { return drawableW_; }
    int drawableHeight() const override { return drawableH_; }
    bool vsync() const { return vsync_; }
    int samples() const { return samples_; }
    // The driver's name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string rendererName() const;
    // Frames per second of the display the window is on (60 when it cannot tell).
    int refreshRate() const;
    SDL_Window* handle() const { return window_; }

    // Called with false when the game goes to the background (hidden, minimised, focus lost,
    // the phone's home button) and with true when it comes back; once per change.
    std::function<void(bool foreground)> onForegroundChanged;

    // Where the window is now, for the next start: its place and size out of full screen.
    WindowPlacement placement() const;
    // True once after the placement changed and then stayed for `settleMs`, so a drag or a
    // resize is kept when it ends rather than at every step of it.
    bool TakeSettledPlacementChange(std::uint64_t settleMs = 1000);
    // F11 and Alt+Return.
    void ToggleFullscreen();
    // Lets the screen saver start once the player has left the game alone for a minute and
    // nothing moves in it (`moving`: the last frame drew something); holds it off otherwise.
    void UpdateScreenSaver(bool moving);
    // The player's first preferred locale as "zh_TW", "en_US", or empty when none is known.
    static std::string PreferredLocale();

private:
    void UpdateSizes();
    bool CreateSurface(const Config& config, Uint32 flags, int samples);
    void SetForeground(bool on);
    void NotePlacement();
    void NoteInput(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsVideo_ = false;
    bool hidden_ = false;
    SdlInput input_;
    SdlGamepad gamepad_;
    int drawableW_ = 1, drawableH_ = 1;
    bool vsync_ = false;
    int samples_ = 0;
    bool quit_ = false;
    bool foreground_ = true;
    bool redraw_ = true;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    WindowPlacement normal_;  // the geometry out of full screen
    bool fullscreen_ = false;
    std::uint64_t placementChangedAt_ = 0;  // 0: nothing to keep
    std::uint64_t lastInputAt_ = 0;
    bool screenSaverHeld_ = true;
    std::optional<std::pair<int, int>> position_;  // where to open; centred when empty
};

// Mesa's llvmpipe and softpipe, SwiftShader and the like: drawing on the CPU.
bool IsSoftwareRenderer(const std::string& rendererName);

}  // namespace platform::sdl
