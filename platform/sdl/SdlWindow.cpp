#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>

#include "engine/AppLifecycle.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/gl/GlImage.h"

namespace platform::sdl {

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::FitInside(int& w, int& h, int areaW, int areaH) {
    // The desktop's own title bar and borders are not part of the window's size.
    constexpr int kFrameW = 16, kFrameH = 64;
    const int roomW = areaW - kFrameW, roomH = areaH - kFrameH;
    if (w <= 0 || h <= 0 || roomW <= 0 || roomH <= 0 || (w <= roomW && h <= roomH)) return;
    if (static_cast<long>(roomW) * h < static_cast<long>(roomH) * w) {  // the width is the limit
        h = std::max(1, static_cast<int>(static_cast<long>(h) * roomW / w));
        w = roomW;
    } else {
        w = std::max(1, static_cast<int>(static_cast<long>(w) * roomH / h));
        h = roomH;
    }
}

bool SdlWindow::Open(const Config& config, std::string* error) {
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
    if (config.fitDisplay && !config.fullscreen && !config.hidden && SDL_GetDisplayUsableBounds(0, &area) == 0)
        FitInside(sized.width, sized.height, area.w, area.h);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    int samples = config.samples;
    if (samples < 0) {
        // A software renderer pays for every sample on the CPU, in time and framebuffer memory:
        // see what draws before choosing.
        if (CreateSurface(sized, flags, 0)) {
            SDL_GL_MakeCurrent(window_, context_);
            samples = IsSoftwareRenderer(rendererName()) ? 0 : 4;
            if (samples > 0) {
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
    if (!window_ || !context_) {
        if (error) *error = std::string("cannot open an OpenGL ES 3.0 window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    samples_ = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    UpdateSizes();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        engine::Screen::SetDpi(ddpi);
    hidden_ = config.hidden;
    quit_ = false;
    foreground_ = true;
    redraw_ = true;
    return true;
}

bool SdlWindow::CreateSurface(const Config& config, Uint32 flags, int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

std::string SdlWindow::rendererName() const {
    const auto* name = context_ ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
    return name ? name : "";
}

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
    if (!window_) return true;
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

void SdlWindow::Close() {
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
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = ww;
        drawableH_ = wh;
    }
    input_.SetSizes(ww, wh, drawableW_, drawableH_);
    engine::Screen::SetSize(drawableW_, drawableH_);
}

void SdlWindow::SetForeground(bool on) {
    if (on == foreground_) return;
    foreground_ = on;
    if (on) redraw_ = true;
    engine::AppLifecycle::SetBackground(!on);
    if (onForegroundChanged) onForegroundChanged(on);
}

void SdlWindow::HandleEvent(const SDL_Event& event, engine::InputQueue& queue) {
    switch (input_.Translate(event, queue)) {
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
    Uint32 gone = SDL_WINDOW_MINIMIZED | (hidden_ ? 0u : static_cast<Uint32>(SDL_WINDOW_HIDDEN));
    return (SDL_GetWindowFlags(window_) & gone) == 0;
}

bool SdlWindow::TakeRedraw() {
    bool r = redraw_;
    redraw_ = false;
    return r;
}

void SdlWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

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
    if (window_ && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::string SdlWindow::PreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string result;
    if (locales[0].language) {
        result = locales[0].language;
        if (locales[0].country) result += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return result;
}

}  // namespace platform::sdl
