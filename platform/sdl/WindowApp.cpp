#include "platform/sdl/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/audio/DeferredAudioOutput.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace platform::sdl {

WindowApp::~WindowApp() {
    loop_.reset();
    // Only an output installed by Open is removed, so an offscreen run leaves the global one
    // alone.
    if (audio_) engine::AudioOutput::Install(nullptr);
}

bool WindowApp::Open(const WindowConfig& config, std::string* error) {
    // Pictures and measurements need no display: render through EGL without one.
    if (config.offscreen && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow::Config c;
    c.width = std::max(1, config.width);
    c.height = std::max(1, config.height);
    c.fitDisplay = config.fitDisplay;
    c.fullscreen = config.fullscreen && !config.offscreen;
    c.hidden = config.offscreen;
    c.samples = config.samples;
    c.controllerMappings = config.controllerMappings;
    if (!config.offscreen && !config.placementFile.empty()) {
        placementFile_ = config.placementFile;
        c.placement = LoadPlacement(placementFile_);
    }
    if (!window_.Open(c, error)) return false;
    if (!config.offscreen) {
        std::string why;
        if (!window_.SetIcon(engine::Resources::AssetRoot() + "/App/icon.png", &why))
            engine::Log::Info("No window icon: " + why);
    }
    window_.onForegroundChanged = config.onForegroundChanged;
    loop_ = std::make_unique<FrameLoop>(window_, config.drawing);
    if (!loop_->Init(error)) {
        *error = "renderer: " + *error;
        return false;
    }
    if (!config.offscreen) {
        engine::AudioOutput::Install(
            std::make_shared<audio::DeferredAudioOutput>([] { return std::make_shared<SdlAudioOutput>(); }));
        audio_ = true;
    }
    // Without a chosen locale the language is the one the application took from the environment.
    if (!config.locale.empty())
        engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(config.locale));
    return true;
}

void WindowApp::Run(const std::function<bool(engine::InputQueue&)>& beforeFrame,
                    const std::function<void(bool drawn)>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // However the loop ends, the window's last place is kept for the next start.
    struct KeepPlacement {
        WindowApp& app;
        ~KeepPlacement() {
            if (!app.placementFile_.empty() && app.window_.TakeSettledPlacementChange(0))
                SavePlacement(app.placementFile_, app.window_.placement());
        }
    } keep{*this};
    EventWait wait;
    bool slept = false;
    float frame = 1.0f / 60.0f;
    while (true) {
        Clock::time_point start = Clock::now();
        if (beforeFrame && !beforeFrame(loop_->input())) return;
        float dt = std::chrono::duration<float>(start - last).count();
        if (slept && dt > frame) {
            // The game slept because nothing moved; its clocks still run as if it had not.
            loop_->CatchUp(dt - frame, frame);
            dt = frame;
        }
        bool goOn = loop_->Step(dt);
        last = start;
        if (afterFrame) afterFrame(loop_->drewLastFrame());
        if (!goOn) return;
        window_.UpdateScreenSaver(loop_->drewLastFrame());
        if (!placementFile_.empty() && window_.TakeSettledPlacementChange())
            SavePlacement(placementFile_, window_.placement());
        // Vsync paces drawn frames; the cap paces the rest (and everything where vsync is
        // missing), so an idle board sleeps instead of spinning.
        int rate = window_.refreshRate();
        if (engine::Application::targetFrameRate > 0) rate = std::min(rate, engine::Application::targetFrameRate);
        frame = 1.0f / static_cast<float>(std::max(1, rate));
        auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
        // Nothing moves: sleep until an event or the next thing the game waits for.
        const float idle = loop_->sleepFor();
        slept = idle > std::chrono::duration<float>(next - Clock::now()).count();
        if (slept) wait.Wait(idle);
        else if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
}

}  // namespace platform::sdl
