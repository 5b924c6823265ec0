#include "platform/sdl/WindowApp.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RenderState.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/World.h"
#include "engine/ui/Font.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/gl/AtlasFont.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace platform::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// As close to the launch as a library gets: static initialisation runs before main().
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Everything a frame shows besides what the render-state counter sees: the cameras' settings
// (a custom view or projection does not go through a transform) and the number of objects.
uint64_t ViewHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    for (engine::Camera* c : engine::Camera::allCameras()) {
        if (!c->enabled()) continue;
        engine::Matrix4 v = c->worldToCameraMatrix(), p = c->projectionMatrix();
        mix(&v[0][0], sizeof(float) * 16);
        mix(&p[0][0], sizeof(float) * 16);
        mix(&c->backgroundColor[0], sizeof(float) * 4);
        unsigned flags[2] = {c->cullingMask, c->clearColor ? 1u : 0u};
        mix(flags, sizeof(flags));
        mix(&c->depth, sizeof(float));
    }
    size_t objects = engine::World::Current().objects().size();
    mix(&objects, sizeof(objects));
    return h;
}

struct Restore {
    // The engine's hooks point into this run's window; none may outlive it.
    ~Restore() {
        engine::World::Current().SetRenderHook(nullptr);
        engine::Camera::SetRenderHandler(nullptr);
        engine::ui::Font::Install(nullptr);
        if (audio) engine::AudioOutput::Install(nullptr);
    }
    bool audio = false;
};

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    const bool offscreen = !options.screenshot.empty() || options.bench;
    // Pictures and measurements need no display: render through EGL without one.
    if (offscreen && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
#ifdef TRITILE_ASSET_DIR
    if (engine::Resources::AssetRoot() == "." && std::filesystem::is_directory(TRITILE_ASSET_DIR))
        engine::Resources::SetAssetRoot(TRITILE_ASSET_DIR);
#endif
    RegisterBenchScene();

    std::string scene = options.scene.empty() ? engine::SceneManager::FirstScene() : options.scene;
    if (options.bench) {
        scene = kBenchSceneName;
        if (options.benchLevel >= 0 && engine::SceneManager::Exists("MainGame") &&
            engine::SharedFields::Set("MenuScript.SelChallenge", "2") &&
            engine::SharedFields::Set("MenuScript.SelLevel", std::to_string(options.benchLevel)))
            scene = "MainGame";
    }
    if (scene.empty() || !engine::SceneManager::Exists(scene)) {
        std::fprintf(stderr, "tritile: no scene named \"%s\"\n", scene.c_str());
        return 1;
    }

    SdlWindow window;
    SdlWindow::Config config;
    config.width = options.bench ? 1080 : std::max(1, options.width);
    config.height = options.bench ? 1920 : std::max(1, options.height);
    config.fullscreen = options.fullscreen && !offscreen;
    config.hidden = offscreen;
    std::string error;
    if (!window.Open(config, &error)) {
        std::fprintf(stderr, "tritile: %s\n", error.c_str());
        return 1;
    }
    window.onForegroundChanged = options.onForegroundChanged;

    Restore restore;
    gl::GlRenderer renderer;
    if (!renderer.Init(&error)) {
        std::fprintf(stderr, "tritile: renderer: %s\n", error.c_str());
        return 1;
    }
    renderer.Resize(window.drawableWidth(), window.drawableHeight());
    std::string fontSource;
    if (auto font = gl::AtlasFont::LoadDefault(&fontSource)) {
        engine::ui::Font::Install(font);
        renderer.SetFont(font);
        if (fontSource != engine::Resources::AssetFile("Fonts/ui.json")) engine::Log::Info("Interface font: " + fontSource);
    } else {
        engine::Log::Info("No interface font: " + fontSource);
    }
    if (!offscreen) {
        engine::AudioOutput::Install(std::make_shared<audio::MixerAudioOutput>());
        restore.audio = true;
    }
    std::string locale = options.locale.empty() ? SdlWindow::PreferredLocale() : options.locale;
    if (!locale.empty()) engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(locale));

    engine::World& world = engine::World::Current();
    // Cameras rendered by hand (a mirror's reflection) are drawn at the start of the next frame
    // that is drawn, before the cameras that show them.
    engine::Camera::SetRenderHandler([&renderer](engine::Camera& c) { renderer.RequestCameraRender(c); });

    bool drawThisFrame = false;
    bool drewThisFrame = false;
    uint64_t lastCounter = ~0ull, lastView = 0, lastSignature = 0;
    // A picture is drawn once, at the end: the frames before it only run the game.
    const bool drawOnlyWhenAsked = !options.screenshot.empty();
    world.SetRenderHook([&] {
        if (drawOnlyWhenAsked && !drawThisFrame) return;
        // Minimised: the game runs on, nobody sees a picture (it is drawn again on return).
        if (!offscreen && !window.visible()) return;
        uint64_t counter = engine::RenderState::Counter();
        uint64_t view = ViewHash();
        bool changed = counter != lastCounter || view != lastView;
        bool forced = drawThisFrame || options.drawEveryFrame;
        if (!forced && !changed) return;
        lastCounter = counter;
        lastView = view;
        // Something changed, but maybe nothing anyone sees (an object turning out of view, a
        // pose set and set back): the digest of what would be drawn decides.
        if (!forced) {
            uint64_t signature = renderer.Signature();
            if (signature == lastSignature) return;
            lastSignature = signature;
        } else if (!options.bench) {
            lastSignature = renderer.Signature();
        }
        renderer.Render();
        drewThisFrame = true;
    });

    world.LoadSceneNow(scene);

    engine::InputQueue queue;
    // The game turns the view from touches only; a desktop mouse drags as one finger would.
    queue.SetMouseIsFinger(true);
    const bool fixedStep = offscreen;
    const float fixedDt = 1.0f / 60.0f;
    const int frames = std::max(1, options.frames);
    bool scriptRunning = static_cast<bool>(options.perFrame);
    int framesRun = 0;
    bool firstFrameDone = false;
    double startupMs = 0;

    // Bench: settle first (the play scene's opening takes a few seconds), then measure.
    const int benchSettle = scene == "MainGame" ? 330 : 30;
    const int benchFrames = 240;
    double benchTotalMs = 0;
    long benchDrawCalls = 0;
    int benchMeasured = 0;

    Clock::time_point last = Clock::now();
    int exitCode = 0;
    while (true) {
        Clock::time_point frameStart = Clock::now();
        window.PollEvents(queue);
        if (window.quitRequested()) break;
        if (scriptRunning && !options.perFrame(queue)) {
            scriptRunning = false;
            if (!offscreen) break;
        }

        bool capture = !options.screenshot.empty() && !scriptRunning && framesRun + 1 >= frames;
        bool measuring = options.bench && framesRun >= benchSettle;
        drawThisFrame = window.TakeRedraw() || (!firstFrameDone && !drawOnlyWhenAsked) || capture || measuring;
        drewThisFrame = false;

        float dt = fixedDt;
        if (!fixedStep) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
        }
        engine::Input::SetSnapshot(queue.TakeFrame());
        Clock::time_point work = Clock::now();
        world.RunFrame(dt);
        if (options.bench && drewThisFrame) glFinish();
        Clock::time_point workEnd = Clock::now();
        ++framesRun;
        window.ApplyCursorState();
        if (window.drawableWidth() != renderer.width() || window.drawableHeight() != renderer.height())
            renderer.Resize(window.drawableWidth(), window.drawableHeight());

        if (capture) {
            gl::Image picture;
            if (!renderer.ReadPixels(picture) ||
                !gl::WritePng(options.screenshot, picture.width, picture.height, picture.rgba.data(), &error)) {
                std::fprintf(stderr, "tritile: cannot write %s: %s\n", options.screenshot.c_str(),
                             error.empty() ? "no picture" : error.c_str());
                exitCode = 1;
            }
            break;
        }
        if (drewThisFrame) window.Swap();
        if (options.afterFrame) options.afterFrame(drewThisFrame);
        if (!firstFrameDone && drewThisFrame) {
            firstFrameDone = true;
            startupMs = Ms(Clock::now() - kProcessStart);
        }
        if (measuring && drewThisFrame) {
            benchTotalMs += Ms(workEnd - work);
            benchDrawCalls += renderer.stats().drawCalls;
            if (++benchMeasured >= benchFrames) break;
        }
        if (engine::Application::isQuitting()) break;

        if (!fixedStep) {
            // Vsync paces drawn frames; the cap paces the rest (and everything where vsync is
            // missing), so an idle board sleeps instead of spinning.
            int rate = window.refreshRate();
            if (engine::Application::targetFrameRate > 0) rate = std::min(rate, engine::Application::targetFrameRate);
            auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, rate)));
            auto next = frameStart + period;
            auto now = Clock::now();
            if (now < next) std::this_thread::sleep_for(next - now);
        }
    }

    if (options.bench) {
        int n = std::max(1, benchMeasured);
        std::printf("frame time: %.2f ms (mean of %d frames of \"%s\" at %dx%d)\n", benchTotalMs / n, benchMeasured,
                    scene.c_str(), renderer.width(), renderer.height());
        std::printf("draw calls per frame: %.1f\n", static_cast<double>(benchDrawCalls) / n);
        std::printf("start-up time: %.0f ms (launch to first frame)\n", startupMs);
        std::printf("peak memory: %.1f MB (maximum resident set)\n", static_cast<double>(PeakMemoryKb()) / 1024.0);
        std::fflush(stdout);
    }
    world.SetRenderHook(nullptr);
    return exitCode;
}

}  // namespace platform::sdl
