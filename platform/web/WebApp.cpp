#include "platform/web/WebApp.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Announcer.h"
#include "engine/AppLifecycle.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ReducedMotion.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Font.h"
#include "platform/FrameLoop.h"
#include "platform/web/Browser.h"
#include "platform/web/MixerAudioOutput.h"
#include "platform/web/WebAnnouncer.h"
#include "platform/web/WebGamepad.h"

extern "C" void tritile_first_frame_shown();

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#canvas";

// Drawing resolution: at most two canvas pixels per CSS pixel (a ratio of 3 costs more than
// twice the frame of 2 and looks the same at arm's length), lowered for a while when frames
// run long, and never below one.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMinPixelRatio = 1.0;
constexpr int kPaceFrames = 60;        // frames in one measure
constexpr double kLongFrameMs = 25.0;  // a measure's mean above this (below 40 fps) is long
constexpr double kLowerStep = 0.75;
constexpr double kLowForMs = 20000.0;  // then the full resolution is tried again
// A sleep shorter than a display frame is not worth ending the animation frames for.
constexpr float kFrame = 1.0f / 60.0f;

using engine::KeyCode;
using engine::Vector2;

KeyCode KeyForCode(const char* code) {
    std::string c(code);
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0 && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0 && c[5] >= '0' && c[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F') {
        int n = std::atoi(c.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static const std::map<std::string, KeyCode> kNamed = {
        {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Escape},
        {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"Equal", KeyCode::Plus},
        {"NumpadAdd", KeyCode::Plus},
        {"Minus", KeyCode::Minus},
        {"NumpadSubtract", KeyCode::Minus},
    };
    auto it = kNamed.find(c);
    return it == kNamed.end() ? KeyCode::None : it->second;
}

// The page's canvas as the frame loop's host. Events arrive in the browser's callbacks between
// frames and go straight into the loop's input queue.
struct Page : FrameHost {
    PageOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<FrameLoop> loop;  // none while the WebGL context is lost
    std::map<long, int> fingers;      // browser touch identifier -> the game's finger number
    std::set<int> buttons;
    std::set<KeyCode> keys;
    // A release that comes before the frame has seen its press waits one frame, so that a quick
    // tap on a slow phone is still a press and then a release.
    std::set<int> freshFingers, freshButtons;
    std::vector<int> pendingFingerUps, pendingButtonUps, heldFingerUps, heldButtonUps;
    Vector2 pointer{0.0f};
    int pixelW = 1, pixelH = 1;
    double cssW = 1, cssH = 1;
    double cssLeft = 0, cssTop = 0;  // the canvas in the viewport: it keeps out of the safe-area insets
    double resolution = 1.0;         // the share of the capped pixel ratio drawn at
    double lowUntil = 0;
    int paceFrames = 0;
    double paceMs = 0;
    bool resized = true;
    bool redraw = true;
    bool hidden = false;
    bool audioRunning = false;
    bool firstFrameShown = false;
    double lastTime = 0;
    // The animation frames are asked for one at a time, and not at all while the game sleeps
    // (nothing moves, nothing is held) until an event, or the time it asked to be woken at.
    bool frameAsked = false;
    bool asleep = false;
    bool ended = false;
    double wokeAt = 0;  // when the last sleep ended, until the frame that runs its time
    long wakeTimer = 0;
    PageCounters counters;

    engine::InputQueue* queue() { return loop ? &loop->input() : nullptr; }
    WebGamepad gamepad;

    // Canvas pixels from the viewport's CSS pixels, y up from the bottom-left.
    Vector2 Pixels(double x, double y) const {
        double sx = pixelW / cssW, sy = pixelH / cssH;
        return Vector2(static_cast<float>((x - cssLeft + 0.5) * sx),
                       static_cast<float>(pixelH - (y - cssTop + 0.5) * sy));
    }

    static double CappedRatio() {
        double device = emscripten_get_device_pixel_ratio();
        return std::min(device > 0 ? device : 1.0, kMaxPixelRatio);
    }
    double DrawnRatio() const {
        const double capped = CappedRatio();
        return std::max(std::min(capped, kMinPixelRatio), capped * resolution);
    }

    void UpdateSize() {
        resized = false;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        cssW = std::max(1.0, cssW);
        cssH = std::max(1.0, cssH);
        // The body is JavaScript, which the code formatter would break.
        // clang-format off
        cssLeft = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
        cssTop = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
        // clang-format on
        const double dpr = DrawnRatio();
        int w = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
        int h = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
        if (w != pixelW || h != pixelH) {
            pixelW = w;
            pixelH = h;
            emscripten_set_canvas_element_size(kCanvas, w, h);
            redraw = true;
        }
        engine::Screen::SetSize(pixelW, pixelH);
        engine::Screen::SetDpi(static_cast<float>(96.0 * dpr));
    }

    bool StartLoop() {
        loop = std::make_unique<FrameLoop>(*this);
        std::string error;
        if (!loop->Init(&error)) {
            engine::Log::Error("Renderer: " + error);
            loop.reset();
            return false;
        }
        redraw = true;
        return true;
    }

    void ReleaseAll() {
        engine::InputQueue* q = queue();
        if (q) {
            for (int b : buttons) q->PointerUp(pointer, b);
            for (auto& [touch, id] : fingers) q->TouchUp(id);
            for (KeyCode k : keys) q->KeyUp(k);
        }
        buttons.clear();
        fingers.clear();
        keys.clear();
    }

    void StartAudioOnGesture() {
        if (!audioRunning) audioRunning = ResumeAudio();
    }

    // FrameHost
    void PollEvents(engine::InputQueue& q) override {
        gamepad.Poll(q);
        for (int id : heldFingerUps) q.TouchUp(id);
        for (int b : heldButtonUps) q.PointerUp(pointer, b);
        heldFingerUps = std::move(pendingFingerUps);
        heldButtonUps = std::move(pendingButtonUps);
        pendingFingerUps.clear();
        pendingButtonUps.clear();
        freshFingers.clear();
        freshButtons.clear();
        if (resized) UpdateSize();
    }
    bool quitRequested() const override { return false; }
    bool visible() const override { return !hidden; }
    bool TakeRedraw() override {
        bool r = redraw;
        redraw = false;
        return r;
    }
    int drawableWidth() const override { return pixelW; }
    int drawableHeight() const override { return pixelH; }
    // The browser shows what was drawn when the frame's callback returns.
    void Present() override {
        if (firstFrameShown) return;
        firstFrameShown = true;
        tritile_first_frame_shown();
    }

    void AskFrame() {
        if (frameAsked || ended) return;
        frameAsked = true;
        emscripten_request_animation_frame(
            [](double, void* self) {
                static_cast<Page*>(self)->Frame();
                return EM_FALSE;
            },
            this);
    }

    void Sleep(float seconds) {
        asleep = counters.asleep = true;
        if (std::isfinite(seconds)) {
            const double ms = static_cast<double>(seconds) * 1000.0;
            wakeTimer = emscripten_set_timeout([](void* self) { static_cast<Page*>(self)->Wake(); }, ms, this);
            counters.wakeAt = emscripten_get_now() + ms;
        }
        // A gamepad says nothing of its buttons: it is read every display frame meanwhile.
        if (gamepad.connected()) AskFrame();
    }

    void Wake() {
        if (asleep) {
            asleep = counters.asleep = false;
            counters.wakeAt = 0;
            wokeAt = emscripten_get_now();
            if (wakeTimer) emscripten_clear_timeout(wakeTimer);
            wakeTimer = 0;
        }
        AskFrame();
    }

    // A sleeping page's animation frame, asked for only to read the gamepads: true when one of
    // them did something, which wakes the game.
    bool PadWoke() {
        if (loop) gamepad.Poll(loop->input());
        if (loop && !loop->input().idle()) return true;
        if (gamepad.connected()) AskFrame();
        return false;
    }

    // The browser calls Frame once a display frame: a measure whose frames come late means this
    // device cannot draw so many pixels that fast.
    void Pace(double now, double ms) {
        if (ms > 250.0) {  // hidden, or a pause of the page: no measure of drawing
            paceFrames = 0;
            paceMs = 0;
            return;
        }
        paceMs += ms;
        if (++paceFrames < kPaceFrames) return;
        const double mean = paceMs / paceFrames;
        paceFrames = 0;
        paceMs = 0;
        if (mean > kLongFrameMs && DrawnRatio() > std::min(CappedRatio(), kMinPixelRatio) + 1e-6) {
            resolution *= kLowerStep;
            lowUntil = now + kLowForMs;
            resized = true;
            engine::Log::Info("Frames take " + std::to_string(std::lround(mean)) + " ms; drawing at " +
                              std::to_string(std::lround(resolution * 100)) + " % resolution for a while");
        } else if (resolution < 1.0 && now > lowUntil) {
            resolution = std::min(1.0, resolution / kLowerStep);
            lowUntil = now + kLowForMs;
            resized = true;
        }
    }

    void Frame() {
        frameAsked = false;
        ++counters.animationFrames;
        if (asleep && !PadWoke()) return;
        if (asleep) Wake();
        const double now = emscripten_get_now();
        float dt = lastTime > 0 ? static_cast<float>((now - lastTime) / 1000.0) : kFrame;
        const bool slept = wokeAt > 0;
        if (slept) {
            // The game slept because nothing moved; its clocks run on as if it had not, up to
            // the wake (a page hidden meanwhile is paused from then on).
            if (loop) loop->CatchUp(static_cast<float>((wokeAt - lastTime) / 1000.0), kFrame);
            dt = static_cast<float>(std::max(0.0, now - wokeAt) / 1000.0);
            wokeAt = 0;
        } else if (lastTime > 0) {
            Pace(now, now - lastTime);
        }
        lastTime = now;
        // A lost context pauses the game until the browser gives it back.
        if (!loop) return;
        ++counters.steps;
        if (!loop->Step(dt)) {
            // A page cannot close itself: the game stops and says so.
            ended = true;
            engine::Log::Info("The game has ended; reload the page to play again");
            // The body is JavaScript, which the code formatter would break.
            // clang-format off
            EM_ASM({ if (typeof Module.onQuit === 'function') Module.onQuit(); });
            // clang-format on
            return;
        }
        if (loop->drewLastFrame()) ++counters.pictures;
        if (const float idle = loop->sleepFor(); idle > kFrame) Sleep(idle);
        else AskFrame();
    }
};

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* page = static_cast<Page*>(data);
    page->Wake();
    engine::InputQueue* queue = page->queue();
    if (!queue) return EM_TRUE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vector2 p = page->Pixels(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        auto it = page->fingers.find(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (it != page->fingers.end()) continue;
            // The lowest number not in use, as phones number fingers.
            auto used = [page](int id) {
                return std::any_of(page->fingers.begin(), page->fingers.end(),
                                   [id](const auto& f) { return f.second == id; }) ||
                       std::count(page->pendingFingerUps.begin(), page->pendingFingerUps.end(), id) ||
                       std::count(page->heldFingerUps.begin(), page->heldFingerUps.end(), id);
            };
            int id = 0;
            while (used(id)) ++id;
            page->fingers[t.identifier] = id;
            queue->TouchDown(id, p);
            page->freshFingers.insert(id);
        } else if (it != page->fingers.end()) {
            queue->TouchMove(it->second, p);
            if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
                if (page->freshFingers.count(it->second)) page->pendingFingerUps.push_back(it->second);
                else queue->TouchUp(it->second);
                page->fingers.erase(it);
            }
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) page->StartAudioOnGesture();
    // Handled: no emulated mouse events, no scrolling, no double-tap zoom.
    return EM_TRUE;
}

int EngineButton(unsigned short button) {
    switch (button) {
        case 0: return 0;
        case 2: return 1;
        case 1: return 2;
        default: return -1;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* page = static_cast<Page*>(data);
    page->Wake();
    engine::InputQueue* queue = page->queue();
    if (!queue) return EM_FALSE;
    page->pointer = page->Pixels(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        queue->PointerMove(page->pointer);
        return EM_FALSE;
    }
    int b = EngineButton(e->button);
    if (b < 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        queue->PointerDown(page->pointer, b);
        page->buttons.insert(b);
        page->freshButtons.insert(b);
    } else if (page->buttons.erase(b)) {
        if (page->freshButtons.count(b)) page->pendingButtonUps.push_back(b);
        else queue->PointerUp(page->pointer, b);
        page->StartAudioOnGesture();
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto* page = static_cast<Page*>(data);
    page->Wake();
    // Positive away from the player; a mouse notch is about 100 pixels or 3 lines.
    double d = e->deltaY;
    if (e->deltaMode == DOM_DELTA_PIXEL) d /= 100.0;
    else if (e->deltaMode == DOM_DELTA_LINE) d /= 3.0;
    if (d != 0.0 && page->queue()) page->queue()->Wheel(static_cast<float>(-d));
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* page = static_cast<Page*>(data);
    page->Wake();
    KeyCode k = KeyForCode(e->code);
    engine::InputQueue* queue = page->queue();
    if (k == KeyCode::None || !queue) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        page->StartAudioOnGesture();
        if (!e->repeat && page->keys.insert(k).second) queue->KeyDown(k);
    } else if (page->keys.erase(k)) {
        queue->KeyUp(k);
    }
    // The browser keeps its own keys (reload, developer tools, ...).
    return k >= KeyCode::F1 ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<Page*>(data)->resized = true;
    static_cast<Page*>(data)->Wake();
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* data) {
    static_cast<Page*>(data)->resized = true;
    static_cast<Page*>(data)->Wake();
    return EM_FALSE;
}

EM_BOOL OnGamepad(int, const EmscriptenGamepadEvent*, void* data) {
    static_cast<Page*>(data)->Wake();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto* page = static_cast<Page*>(data);
    page->Wake();
    bool hidden = e->hidden != 0;
    if (hidden == page->hidden) return EM_FALSE;
    page->hidden = hidden;
    if (hidden) page->ReleaseAll();
    else page->redraw = true;
    engine::AppLifecycle::SetBackground(hidden);
    if (page->options.onForegroundChanged) page->options.onForegroundChanged(!hidden);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* data) {
    auto* page = static_cast<Page*>(data);
    // Everything the context held is gone; GL calls do nothing now, so the renderer can go.
    page->ReleaseAll();
    page->loop.reset();
    engine::Log::Info("WebGL context lost; the game waits until the browser restores it");
    // Handled: the browser may then restore the context.
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* data) {
    auto* page = static_cast<Page*>(data);
    // A new renderer uploads everything again; the game goes on where it was.
    emscripten_webgl_make_context_current(page->context);
    if (page->StartLoop()) engine::Log::Info("WebGL context restored");
    page->Wake();
    return EM_TRUE;
}

Page*& ThePage() {
    static Page* page = nullptr;
    return page;
}

// The page shows its message for a browser the game cannot draw in.
void SayNoWebGL() {
    // The body is JavaScript, which the code formatter would break.
    // clang-format off
    EM_ASM({ if (typeof Module.onNoWebGL === 'function') Module.onNoWebGL(); });
    // clang-format on
}

}  // namespace

int RunInPage(const PageOptions& options) {
    std::string scene = options.scene.empty() ? engine::SceneManager::FirstScene() : options.scene;
    if (scene.empty() || !engine::SceneManager::Exists(scene)) {
        engine::Log::Error("No scene named \"" + scene + "\"");
        return 1;
    }
    auto* page = new Page();
    page->options = options;

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // as on the desktop: the frame costs stay a phone's
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    page->context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (page->context <= 0) {
        engine::Log::Error("This browser has no WebGL 2, which the game needs to draw");
        SayNoWebGL();
        return 1;
    }
    emscripten_webgl_make_context_current(page->context);
    page->UpdateSize();
    if (!page->StartLoop()) {
        SayNoWebGL();
        return 1;
    }
    // Browsers keep sound suspended until the player touches the page; it starts then.
    engine::AudioOutput::Install(std::make_shared<MixerAudioOutput>());

    // A screen reader hears the game through the page's live region; the system's wish for
    // less motion holds as long as the page is open, and follows its changes.
    engine::Announcer::Install(MakeLiveRegionAnnouncer());
    engine::ReducedMotion::SetSystem(PrefersReducedMotion([](bool reduced) {
        engine::ReducedMotion::SetSystem(reduced);
        WakePage();
    }));

    std::string locale = options.locale.empty() ? BrowserLocale() : options.locale;
    if (!locale.empty()) engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(locale));

    emscripten_set_touchstart_callback(kCanvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, page, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, page, EM_FALSE, OnMouse);
    // Moves and releases anywhere on the page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, page, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(page, EM_FALSE, OnOrientation);
    emscripten_set_visibilitychange_callback(page, EM_FALSE, OnVisibility);
    emscripten_set_gamepadconnected_callback(page, EM_FALSE, OnGamepad);
    emscripten_set_gamepaddisconnected_callback(page, EM_FALSE, OnGamepad);
    emscripten_set_webglcontextlost_callback(kCanvas, page, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, page, EM_FALSE, OnContextRestored);

    // The canvas also changes size without a window resize: the safe-area insets, the phone's
    // toolbars coming and going (the dynamic viewport height).
    ThePage() = page;
    // clang-format off
    EM_ASM({
        if (typeof ResizeObserver === 'function')
            new ResizeObserver(function () { Module['_tritile_canvas_resized'](); }).observe(Module.canvas);
    });
    // clang-format on

    page->loop->Enter(scene);
    // One step per animation frame while anything moves; the browser paces them to the display
    // and pauses them while the page is hidden.
    page->AskFrame();
    return 0;
}

void WakePage() {
    if (Page* page = ThePage()) page->Wake();
}

PageCounters Counters() {
    Page* page = ThePage();
    return page ? page->counters : PageCounters{};
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void tritile_canvas_resized() {
    if (platform::web::Page* page = platform::web::ThePage()) page->resized = true;
    platform::web::WakePage();
}
