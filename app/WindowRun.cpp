/*
 * Turns a WindowRun into a window configuration, opens the application with it and enters the
 * scene. From there a run takes one of two paths: a screenshot steps the frame loop by hand until
 * one frame is drawn and written as a PNG, while a normal run hands both callbacks to the
 * application's own loop. Failures print to standard error and give exit code 1.
 */
#include "app/WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "platform/gl/GlImage.h"
#include "platform/sdl/WindowApp.h"

namespace app {

namespace {

// Offscreen frames run at a fixed 1/60 s so a picture shows the same moment every time.
constexpr float kPictureDt = 1.0f / 60.0f;

int TakePicture(platform::sdl::WindowApp& app, const WindowRun& run) {
    platform::FrameLoop& loop = app.loop();
    const int frames = std::max(1, run.frames);
    // Without perFrame the script counts as ended from the start, so the frame count alone
    // decides.
    bool scriptRunning = static_cast<bool>(run.perFrame);
    for (int framesRun = 0;; ++framesRun) {
        // Once perFrame returns false it is not called again, though frames go on until the
        // minimum is reached.
        if (scriptRunning && !run.perFrame(loop.input())) scriptRunning = false;
        // framesRun starts at 0: with frames = 60 and no script, the capture falls on framesRun
        // 59, the 60th step.
        const bool capture = !scriptRunning && framesRun + 1 >= frames;
        const bool goOn = loop.Step(kPictureDt, {.draw = capture, .present = false});
        if (run.afterFrame) run.afterFrame(loop.drewLastFrame());
        // Tested before goOn, so a game that quits during the captured frame still gets its
        // picture written.
        if (capture) {
            platform::gl::Image picture;
            std::string error;
            // When ReadPixels fails, WritePng is not called and error stays empty; the message
            // then says "no picture".
            if (!loop.renderer().ReadPixels(picture) ||
                !platform::gl::WritePng(run.screenshot, picture.width, picture.height, picture.rgba.data(), &error)) {
                std::fprintf(stderr, "tritile: cannot write %s: %s\n", run.screenshot.c_str(),
                             error.empty() ? "no picture" : error.c_str());
                return 1;
            }
            return 0;
        }
        if (!goOn) {
            std::fprintf(stderr, "tritile: the game quit before the picture was taken; %s not written\n",
                         run.screenshot.c_str());
            return 1;
        }
    }
}

}  // namespace

void UseBuiltAssetsByDefault() {
#ifdef TRITILE_ASSET_DIR
    // A root of "." counts as not set; any other root is kept, as is "." when the build's
    // directory does not exist.
    if (engine::Resources::AssetRoot() == "." && std::filesystem::is_directory(TRITILE_ASSET_DIR))
        engine::Resources::SetAssetRoot(TRITILE_ASSET_DIR);
#endif
}

int RunWindow(const WindowRun& run) {
    UseBuiltAssetsByDefault();
    const std::string scene = run.scene.empty() ? engine::SceneManager::FirstScene() : run.scene;
    if (scene.empty() || !engine::SceneManager::Exists(scene)) {
        std::fprintf(stderr, "tritile: no scene named \"%s\"\n", scene.c_str());
        return 1;
    }
    const bool picture = !run.screenshot.empty();
    platform::sdl::WindowConfig config;
    config.width = run.width;
    config.height = run.height;
    config.fitDisplay = run.fitDisplay;
    config.placementFile = run.placementFile;
    config.controllerMappings = run.controllerMappings;
    config.fullscreen = run.fullscreen;
    config.samples = run.msaa;
    config.offscreen = picture;
    // A picture is drawn once, at the end: the frames before it only run the game.
    config.drawing = picture              ? platform::FrameLoop::Drawing::OnlyWhenAsked
                     : run.drawEveryFrame ? platform::FrameLoop::Drawing::EveryFrame
                                          : platform::FrameLoop::Drawing::WhenChanged;
    config.locale = run.locale;
    config.onForegroundChanged = run.onForegroundChanged;
    platform::sdl::WindowApp app;
    std::string error;
    if (!app.Open(config, &error)) {
        std::fprintf(stderr, "tritile: %s\n", error.c_str());
        return 1;
    }
    app.loop().Enter(scene);
    if (picture) return TakePicture(app, run);
    app.Run(run.perFrame, run.afterFrame);
    return 0;
}

}  // namespace app
