/*
 * Owns the game's SDL window with its OpenGL ES 3.0 context and connects both to the engine. Open
 * picks size, place and sample count, creates the surface and resets the state; Close takes it all
 * down again. PollEvents then drives everything: each event first updates the idle clock and the
 * placement, then goes to the controllers and last to SdlInput, whose signal sets the quit, redraw
 * and foreground flags. The game loop reads those flags back, and TakeRedraw and
 * TakeSettledPlacementChange clear what they report.
 */
#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/AppLifecycle.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/gl/GlImage.h"

namespace platform::sdl {

SdlWindow::~SdlWindow() { Close(); }

// Shrinks w and h in place, keeping their ratio, until they fit the area less the frame. A size
// that already fits is never enlarged, and zero or negative sizes are left as they are.
void SdlWindow::FitInside(int& w, int& h, int areaW, int areaH) {
    // The desktop's own title bar and borders are not part of the window's size.
    constexpr int kFrameW = 16, kFrameH = 64;
    const int roomW = areaW - kFrameW, roomH = areaH - kFrameH;
    if (w <= 0 || h <= 0 || roomW <= 0 || roomH <= 0 || (w <= roomW && h <= roomH)) return;
    // Compares roomW / w with roomH / h by cross-multiplying, which avoids rounding. For 1600x1200
    // in a 1296x1064 area the room is 1280x1000; 1536000 is less than 1600000, so the width
    // decides and the result is 1280x960.
    if (static_cast<long>(roomW) * h < static_cast<long>(roomH) * w) {  // the width is the limit
        h = std::max(1, static_cast<int>(static_cast<long>(h) * roomW / w));
        w = roomW;
    } else {
        // For 1080x1920 in that same room the height decides: 1080 * 1000 / 1920 gives 562, so the
        // window becomes 562x1000.
        w = std::max(1, static_cast<int>(static_cast<long>(w) * roomH / h));
        h = roomH;
    }
}

// On failure everything started here is undone through Close, and `error`, which may be null, gets
// the reason.
bool SdlWindow::Open(const Config& config, std::string* error) {
    // Docks and task bars match the window to its launcher by these; a player's own wins.
    setenv("SDL_VIDEO_X11_WMCLASS", TRITILE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TRITILE_APP_ID, 0);
    // The screen saver is the game's to hold off while it is played (UpdateScreenSaver), not
    // for as long as the window is open.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Video may already be running for someone else; ownsVideo_ makes Close quit it only if it was
    // started here.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("cannot start video: ") + SDL_GetError();
            return false;
        }
        ownsVideo_ = true;
    }
    // Touches are touches: no made-up mouse events from them, no made-up touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");

    // SDL reads these attributes when the window and context are created, so they must be set
    // before CreateSurface.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Config sized = config;
    SDL_Rect area;
    position_.reset();
    // A remembered placement counts only for a visible window that was not asked to be full
    // screen, though the placement may itself bring full screen back.
    const bool remembered = config.placement && config.fitDisplay && !config.fullscreen && !config.hidden;
    if (remembered) {
        std::vector<ScreenArea> screens;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i)
            if (SDL_GetDisplayUsableBounds(i, &area) == 0) screens.push_back({area.x, area.y, area.w, area.h});
        // Displays whose bounds could not be read are left out, so the list may be shorter than
        // the display count, or empty.
        const WindowPlacement fitted = FitToScreens(*config.placement, screens);
        sized.width = fitted.width;
        sized.height = fitted.height;
        sized.fullscreen = fitted.fullscreen;
        position_ = {fitted.x, fitted.y};
    } else if (config.fitDisplay && !config.fullscreen && !config.hidden && SDL_GetDisplayUsableBounds(0, &area) == 0) {
        FitInside(sized.width, sized.height, area.w, area.h);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (sized.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    int samples = config.samples;
    // A negative count means choose here. The renderer's name can only be read from a live
    // context, so a plain surface is opened first: a software renderer keeps it, anything else
    // gets it replaced by one with 4 samples.
    if (samples < 0) {
        // A software renderer pays for every sample on the CPU, in time and framebuffer memory:
        // see what draws before choosing.
        if (CreateSurface(sized, flags, 0)) {
            SDL_GL_MakeCurrent(window_, context_);
            samples = IsSoftwareRenderer(rendererName()) ? 0 : 4;
            if (samples > 0) {
                // The sample count is fixed when the window is created, so changing it takes a new
                // window, not just a new context. Nulling both pointers lets the attempts below
                // run.
                SDL_GL_DeleteContext(context_);
                SDL_DestroyWindow(window_);
                context_ = nullptr;
                window_ = nullptr;
            }
        }
    }
    // Smooth edges where the driver offers them; without, a plain context.
    if (!window_)
        for (int s : {std::max(samples, 0), 0})
            if (CreateSurface(sized, flags, s)) break;
    // The attempts above ask for the chosen samples first and then for none. The SDL error is read
    // before Close, whose own SDL calls could replace it.
    if (!window_ || !context_) {
        if (error) *error = std::string("cannot open an OpenGL ES 3.0 window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The driver may grant another count than the one asked for, so the real one is read back.
    samples_ = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    UpdateSizes();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        engine::Screen::SetDpi(ddpi);
    hidden_ = config.hidden;
    fullscreen_ = sized.fullscreen;
    // Takes the chosen size rather than the window's present one, which in full screen would be
    // the whole display and no use for coming back.
    normal_ = {0, 0, sized.width, sized.height, false};
    SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
    placementChangedAt_ = 0;
    // Opening counts as input, so the screen saver is held off for the first idle period too.
    lastInputAt_ = SDL_GetTicks64();
    // Starts from SDL's actual state, since UpdateScreenSaver acts only on a difference from this
    // flag.
    screenSaverHeld_ = !SDL_IsScreenSaverEnabled();
    quit_ = false;
    foreground_ = true;
    redraw_ = true;
    // A game without controllers still plays.
    if (!hidden_) gamepad_.Start(config.controllerMappings);
    return true;
}

// Creates window and context together: on success both are set, on failure both are null, so the
// caller can simply try again with other samples.
bool SdlWindow::CreateSurface(const Config& config, Uint32 flags, int samples) {
    // Zero samples are set explicitly, because attributes persist and would otherwise carry over
    // from the attempt before.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    const int x = position_ ? position_->first : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = position_ ? position_->second : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, config.width, config.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

// Needs the context to be current on this thread; gives an empty string when there is no context
// or no name.
std::string SdlWindow::rendererName() const {
    const auto* name = context_ ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
    return name ? name : "";
}

// Looks for known names anywhere in the text, ignoring case, so extra words such as a version
// around "llvmpipe" do not matter. An empty name counts as hardware.
bool IsSoftwareRenderer(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (lower.find(known) != std::string::npos) return true;
    return false;
}

bool SdlWindow::SetIcon(const std::string& pngPath, std::string* error) {
    gl::Image picture;
    std::string why;
    if (!gl::LoadImage(pngPath, picture, &why)) {
        if (error) *error = pngPath + ": " + why;
        return false;
    }
    // Without a window a readable picture still counts as success; a bad one has been reported by
    // now either way.
    if (!window_) return true;
    // The surface borrows the pixels in `picture`, with 4 bytes each and no padding between rows,
    // so `picture` must outlive it. Freeing the surface leaves the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

// Controllers stop first and the context goes before its window, with video last as the others
// rest on it. Cleared pointers and flags let the destructor run this again after an explicit
// Close.
void SdlWindow::Close() {
    gamepad_.Stop();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
}

void SdlWindow::UpdateSizes() {
    if (!window_) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // With no usable drawable size, points are taken as pixels, which makes the mouse scale 1.
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = ww;
        drawableH_ = wh;
    }
    input_.SetSizes(ww, wh, drawableW_, drawableH_);
    engine::Screen::SetSize(drawableW_, drawableH_);
}

// Repeated signals for the same state stop at the first line, so the engine and the callback hear
// of each change once. Coming back asks for a redraw, as the old picture may be gone.
void SdlWindow::SetForeground(bool on) {
    if (on == foreground_) return;
    foreground_ = on;
    if (on) redraw_ = true;
    engine::AppLifecycle::SetBackground(!on);
    if (onForegroundChanged) onForegroundChanged(on);
}

// Only presses and movements restart the idle clock; releases do not.
void SdlWindow::NoteInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: lastInputAt_ = SDL_GetTicks64(); break;
        default: break;
    }
}

void SdlWindow::NotePlacement() {
    if (!window_ || hidden_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // The desktop full screen flag includes the bit of ordinary full screen, so this test is true
    // for both kinds.
    fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Out of full screen and not maximised or minimised: that is the size to come back to.
    if (!fullscreen_ && !(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
        SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
        SDL_GetWindowSize(window_, &normal_.width, &normal_.height);
    }
    // Zero stands for no pending change, so a change in the very first millisecond is stored as 1.
    // Each further move or resize restarts the wait.
    placementChangedAt_ = std::max<std::uint64_t>(1, SDL_GetTicks64());
}

WindowPlacement SdlWindow::placement() const {
    WindowPlacement p = normal_;
    p.fullscreen = fullscreen_;
    return p;
}

// Reports a change once, after the window has been still for settleMs. With 500, changes at 1000
// and 1300 give false at 1700 and true at 1800, then false until the next change.
bool SdlWindow::TakeSettledPlacementChange(std::uint64_t settleMs) {
    if (placementChangedAt_ == 0 || SDL_GetTicks64() - placementChangedAt_ < settleMs) return false;
    placementChangedAt_ = 0;
    return true;
}

void SdlWindow::ToggleFullscreen() {
    if (!window_ || hidden_) return;
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Info(std::string("Full screen could not be changed: ") + SDL_GetError());
        return;
    }
    // Sizes are refreshed right away instead of waiting for the resize event, so the next frame
    // already draws at the new size.
    NotePlacement();
    UpdateSizes();
    redraw_ = true;
}

void SdlWindow::UpdateScreenSaver(bool moving) {
    constexpr std::uint64_t kIdleMs = 60'000;
    // With the last input at 5000 ms and nothing moving, the saver is held off up to 64999 and
    // allowed from 65000. SDL is called only when the answer changes.
    const bool hold = moving || SDL_GetTicks64() - lastInputAt_ < kIdleMs;
    if (hold == screenSaverHeld_) return;
    screenSaverHeld_ = hold;
    if (hold) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlWindow::HandleEvent(const SDL_Event& event, engine::InputQueue& queue) {
    NoteInput(event);
    // The release of these keys still reaches input_, which drops it because the press was never
    // recorded there.
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        (event.key.keysym.sym == SDLK_F11 ||
         ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
          (event.key.keysym.mod & KMOD_ALT)))) {
        ToggleFullscreen();
        return;  // the window's own key, not the game's
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        NotePlacement();
    // Controller events end here; the rest go on to input_, including the size changes just noted
    // above.
    if (gamepad_.Translate(event, queue)) return;
    const WindowSignal signal = input_.Translate(event, queue);
    // input_ has let go only of its own keys, buttons and fingers, so the controllers' held keys
    // need releasing separately.
    if (signal == WindowSignal::Background) gamepad_.ReleaseAll(queue);
    switch (signal) {
        case WindowSignal::Quit: quit_ = true; break;
        case WindowSignal::Resized:
            UpdateSizes();
            redraw_ = true;
            break;
        case WindowSignal::Exposed: redraw_ = true; break;
        case WindowSignal::Background: SetForeground(false); break;
        case WindowSignal::Foreground: SetForeground(true); break;
        case WindowSignal::None: break;
    }
}

void SdlWindow::PollEvents(engine::InputQueue& queue) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, queue);
}

bool SdlWindow::visible() const {
    if (!window_) return false;
    // A window opened hidden on purpose still counts as visible, so its frames go on being drawn;
    // one hidden later does not.
    Uint32 gone = SDL_WINDOW_MINIMIZED | (hidden_ ? 0u : static_cast<Uint32>(SDL_WINDOW_HIDDEN));
    return (SDL_GetWindowFlags(window_) & gone) == 0;
}

bool SdlWindow::TakeRedraw() {
    bool r = redraw_;
    redraw_ = false;
    return r;
}

void SdlWindow::Present() {
    if (!window_) return;
    // A swap flushes a real window's drawing; an offscreen one's swap does nothing, and its
    // drawing would wait unmade until the driver's queue fills.
    glFlush();
    SDL_GL_SwapWindow(window_);
}

// Compares the engine's wishes with what was last applied, so it can run every frame and call SDL
// only on a change.
void SdlWindow::ApplyCursorState() {
    if (engine::Input::cursorLocked != cursorLocked_) {
        cursorLocked_ = engine::Input::cursorLocked;
        SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
    }
    if (engine::Input::cursorVisible != cursorVisible_) {
        cursorVisible_ = engine::Input::cursorVisible;
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // SDL gives a rate of 0 when it does not know it; that and a missing window both fall back to
    // 60.
    if (window_ && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// Gives the player's first choice only, as "en_US" or just "en" when no country is set, and an
// empty string when SDL knows none.
std::string SdlWindow::PreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string result;
    if (locales[0].language) {
        result = locales[0].language;
        if (locales[0].country) result += std::string("_") + locales[0].country;
    }
    // The list is a single allocation, so this one call frees its strings too; they must be copied
    // before it.
    SDL_free(locales);
    return result;
}

}  // namespace platform::sdl
