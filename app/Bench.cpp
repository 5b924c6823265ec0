/*
 * Times the play scene offscreen: a loop steps it at a fixed simulated 1/60 s, leaves most of the
 * opening undrawn, then averages up to 240 drawn frames and writes four lines of figures. The
 * level is chosen through the shared MenuScript selection, which is set before the scene is
 * entered. The start-up clock begins with static initialisation and is read after the first step.
 */
#include "app/Bench.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/WindowRun.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "platform/sdl/WindowApp.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// As close to the launch as a library gets: static initialisation runs before main().
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes, as the highest value the process has reached, so reading it
    // last takes in start-up, loading and drawing.
    return usage.ru_maxrss;
}

constexpr float kBenchDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 330;  // the play scene's opening takes a few seconds
constexpr int kWarmFrames = 10;     // drawn before measuring: first uploads are not a frame's cost
constexpr int kMeasuredFrames = 240;
constexpr int kLargestLevelMode = 2;
constexpr const char* kPlayScene = "MainGame";

}  // namespace

int LargestLevel(int mode) {
    // Starting at -1 lets even a level of 0 tiles become the first best. A tie keeps the lower
    // index, and an empty table gives 0.
    int best = 0, bestTiles = -1;
    for (int i = 0; i < LevelCount(mode); ++i) {
        int tiles = CopyLevelBuffer0(mode, i);
        if (tiles > bestTiles) {
            best = i;
            bestTiles = tiles;
        }
    }
    return best;
}

int RunBench(const BenchOptions& options, std::ostream& out, std::ostream& err) {
    UseBuiltAssetsByDefault();
    MenuScript::SelChallenge = kLargestLevelMode;
    MenuScript::SelLevel = LargestLevel(kLargestLevelMode);

    platform::sdl::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.offscreen = true;
    config.drawing = platform::FrameLoop::Drawing::OnlyWhenAsked;
    platform::sdl::WindowApp app;
    std::string error;
    if (!app.Open(config, &error)) {
        err << "tritile: " << error << "\n";
        return 1;
    }
    platform::FrameLoop& loop = app.loop();
    loop.Enter(kPlayScene);

    bool firstFrame = true;
    double startupMs = 0;
    double totalMs = 0;
    long drawCalls = 0;
    int measured = 0;
    for (int frame = 0; measured < kMeasuredFrames; ++frame) {
        const bool measuring = frame >= kSettleFrames;
        Clock::time_point start = Clock::now();
        // Frame 0 is drawn for the start-up time, 1 to 319 are only simulated, 320 to 329 are
        // drawn unmeasured, and 330 to 569 are drawn and measured.
        const bool draw = firstFrame || frame >= kSettleFrames - kWarmFrames;
        if (!loop.Step(kBenchDt, {.draw = draw, .present = false})) break;
        if (measuring) {
            // Finish comes before the clock is read, so the time it takes counts towards this
            // frame.
            loop.renderer().Finish();
            totalMs += Ms(Clock::now() - start);
            drawCalls += loop.renderer().stats().drawCalls;
            ++measured;
        }
        if (firstFrame) startupMs = Ms(Clock::now() - kProcessStart);
        firstFrame = false;
    }

    // Avoids dividing by zero when the loop stops before any frame is measured; the printed count
    // stays the true one.
    const int n = measured > 0 ? measured : 1;
    char line[256];
    std::snprintf(line, sizeof line, "frame time: %.2f ms (mean of %d frames of \"%s\" at %dx%d)\n", totalMs / n,
                  measured, kPlayScene, loop.renderer().width(), loop.renderer().height());
    out << line;
    std::snprintf(line, sizeof line, "draw calls per frame: %.1f\n", static_cast<double>(drawCalls) / n);
    out << line;
    std::snprintf(line, sizeof line, "start-up time: %.0f ms (launch to first frame)\n", startupMs);
    out << line;
    std::snprintf(line, sizeof line, "peak memory: %.1f MB (maximum resident set)\n",
                  static_cast<double>(PeakMemoryKb()) / 1024.0);
    out << line << std::flush;
    return 0;
}

}  // namespace app
