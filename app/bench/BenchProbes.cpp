#include "app/bench/BenchProbes.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/bench/Bench.h"
#include "app/bench/FloorDrawing.h"
#include "engine/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowApp.h"

namespace app::bench {

namespace {

using Clock = std::chrono::steady_clock;

// As close to the launch as a library gets: static initialisation runs before main().
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
Clock::duration Duration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

constexpr int kFrameWidth = 1080, kFrameHeight = 1920;  // a phone's frame
constexpr int kWindowWidth = 540, kWindowHeight = 960;  // a desktop window
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 330;  // the play scene's opening takes a few seconds
constexpr int kWarmFrames = 10;     // drawn before measuring: first uploads are not a frame's cost
constexpr int kMeasuredFrames = 240;
constexpr double kMemoryAt = 5.0;  // seconds into the scene
constexpr double kMeasure = 3.0;   // seconds of a window's measure
constexpr int kLargestMode = 2;
constexpr const char* kPlayScene = "MainGame";

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Processor time of the whole process (every thread: the software renderer draws on several).
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Report(std::ostream& out, const std::string& key, double value) {
    out << "probe: " << key << " " << value << "\n" << std::flush;
}

platform::sdl::WindowConfig Config(const BenchOptions& o, int width, int height, bool hidden,
                                   platform::FrameLoop::Drawing drawing) {
    platform::sdl::WindowConfig c;
    c.width = width;
    c.height = height;
    c.offscreen = hidden;
    c.samples = o.msaa;
    c.drawing = drawing;
    return c;
}

bool OpenWindow(platform::sdl::WindowApp& app, const platform::sdl::WindowConfig& c, std::ostream& err) {
    std::string error;
    if (app.Open(c, &error)) return true;
    err << "tritile: " << error << "\n";
    return false;
}

bool OpenBareWindow(platform::sdl::SdlWindow& window, const BenchOptions& o, int width, int height, bool hidden,
                    std::ostream& err) {
    platform::sdl::SdlWindow::Config c;
    c.width = width;
    c.height = height;
    c.hidden = hidden;
    c.samples = o.msaa;
    std::string error;
    if (window.Open(c, &error)) return true;
    err << "tritile: " << error << "\n";
    return false;
}

void SelectLevel(int mode, int level) {
    menu::MenuScript::SelChallenge = mode;
    menu::MenuScript::SelLevel = level;
}

// Runs `at` seconds from now on a thread of its own, then wakes the window's loop: a measure
// must begin and end on time in a loop that sleeps while nothing moves, without waking it more.
class Alarm {
public:
    Alarm(std::vector<std::pair<double, std::function<void()>>> at)
        : thread_([this, at = std::move(at)] {
              const Clock::time_point start = Clock::now();
              for (const auto& [seconds, run] : at) {
                  std::unique_lock<std::mutex> lock(mutex_);
                  if (stopped_.wait_until(lock, start + Duration(seconds), [this] { return stop_; })) return;
                  lock.unlock();
                  if (run) run();
              }
              SDL_Event e{};
              e.type = SDL_USEREVENT;
              SDL_PushEvent(&e);
          }) {}
    ~Alarm() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;  // last: it uses the others
};

// The floor of the window measures: one textured quad drawn and shown `rate` times a second.
double QuadCpuMsPerPicture(platform::sdl::SdlWindow& window, double rate, double seconds, std::ostream& err) {
    FloorDrawing floor;
    std::string error;
    if (!floor.MakeQuad(&error)) {
        err << "tritile: " << error << "\n";
        return -1;
    }
    const int pictures = std::max(1, static_cast<int>(rate * seconds));
    const Clock::time_point start = Clock::now();
    const double cpu = CpuSeconds();
    for (int i = 0; i < pictures; ++i) {
        std::this_thread::sleep_until(start + Duration(i / rate));
        floor.DrawQuad(window.drawableWidth(), window.drawableHeight());
        window.Present();
    }
    return (CpuSeconds() - cpu) * 1000.0 / pictures;
}

// The floor of the frame measure: an empty window of the same size and samples that only clears.
int ClearProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    platform::sdl::SdlWindow window;
    if (!OpenBareWindow(window, o, kFrameWidth, kFrameHeight, true, err)) return 1;
    double total = 0;
    for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
        Clock::time_point start = Clock::now();
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        if (i >= kWarmFrames) total += Ms(Clock::now() - start);
    }
    Report(out, "frame-ms", total / kMeasuredFrames);
    Report(out, "peak-kb", static_cast<double>(PeakKb()));
    Report(out, "samples", window.samples());
    std::printf("probe-text: renderer %s\n", window.rendererName().c_str());
    std::fflush(stdout);
    return 0;
}

// The largest level, found in a child process: the search reads the text of every level of the
// mode (1.5 MB), which the game playing one level never does, and what it read would stay in
// this process's peak memory.
int LargestLevelApart(int mode) {
    int fds[2];
    if (pipe(fds) != 0) return levels::LargestLevel(mode);
    const pid_t child = fork();
    if (child == 0) {
        const int level = levels::LargestLevel(mode);
        _exit(write(fds[1], &level, sizeof level) == sizeof level ? 0 : 1);
    }
    close(fds[1]);
    int level = -1;
    const bool got = child > 0 && read(fds[0], &level, sizeof level) == sizeof level;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return got ? level : levels::LargestLevel(mode);
}

// The largest level at a phone's size: a drawn frame, its draw calls, the logic of a frame
// without drawing and the peak memory; then, in the same context, the same tiles drawn as
// simply as they could be.
int FrameProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    SelectLevel(kLargestMode, LargestLevelApart(kLargestMode));
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kFrameWidth, kFrameHeight, true, platform::FrameLoop::Drawing::OnlyWhenAsked), err))
        return 1;
    platform::FrameLoop& loop = app.loop();
    loop.Enter(kPlayScene);
    for (int i = 0; i < kSettleFrames; ++i)
        loop.Step(kDt, {.draw = i == 0 || i >= kSettleFrames - kWarmFrames, .present = false});
    double drawn = 0, logic = 0;
    long tileCalls = 0;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        Clock::time_point start = Clock::now();
        loop.Step(kDt, {.draw = true, .present = false});
        loop.renderer().Finish();
        drawn += Ms(Clock::now() - start);
        // The tiles are the only draws of a custom shader.
        tileCalls += loop.renderer().stats().layeredDrawCalls;
    }
    for (int i = 0; i < kMeasuredFrames; ++i) {
        Clock::time_point start = Clock::now();
        loop.Step(kDt, {.draw = false, .present = false});
        logic += Ms(Clock::now() - start);
    }
    Report(out, "frame-ms", drawn / kMeasuredFrames);
    Report(out, "tile-draw-calls", static_cast<double>(tileCalls) / kMeasuredFrames);
    Report(out, "logic-us", logic * 1000.0 / kMeasuredFrames);
    Report(out, "peak-kb", static_cast<double>(PeakKb()));

    engine::render::DrawListBuilder builder;
    engine::render::DrawList list;
    builder.Build(list, kFrameWidth, kFrameHeight);
    FloorDrawing floor;
    std::string error;
    if (!floor.TakeTiles(list, &error)) {
        err << "tritile: " << error << "\n";
        return 1;
    }
    double floorMs = 0;
    for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
        Clock::time_point start = Clock::now();
        floor.DrawTiles(kFrameWidth, kFrameHeight);
        glFinish();
        if (i >= kWarmFrames) floorMs += Ms(Clock::now() - start);
    }
    Report(out, "floor-ms", floorMs / kMeasuredFrames);
    Report(out, "floor-tiles", floor.tileCount());
    return 0;
}

// A scene in a window as a player leaves it, from `from` seconds after it began (its opening
// over) for a few seconds: the processor time, the loop's wake-ups and the pictures. A scene
// that draws (`drawing`) is then set beside one textured quad shown at the same rate in the
// same window.
int WindowProbe(const BenchOptions& o, const std::string& what, std::ostream& out, std::ostream& err) {
    std::string scene = what;
    double from = 2.0;
    bool drawing = what == "Start" || what == "Level";
    if (what == "play" || what == "largest") {
        scene = kPlayScene;
        SelectLevel(what == "play" ? 0 : kLargestMode, what == "play" ? 0 : levels::LargestLevel(kLargestMode));
        from = 8.0;  // the tiles fly in, the camera comes to rest
    } else if (what == "Menu") {
        from = 3.0;
    }
    if (!engine::SceneManager::Exists(scene)) {
        err << "tritile: no scene named \"" << scene << "\"\n";
        return 1;
    }
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kWindowWidth, kWindowHeight, false, platform::FrameLoop::Drawing::WhenChanged), err))
        return 1;
    app.loop().Enter(scene);
    // Read from another thread, so that measuring wakes the loop only once it is over.
    std::atomic<int> wakes{0}, pictures{0};
    std::atomic<bool> over{false};
    struct Mark {
        Clock::time_point at;
        double cpu;
        int wakes, pictures;
    } marks[2];
    auto mark = [&](Mark& m) { m = {Clock::now(), CpuSeconds(), wakes.load(), pictures.load()}; };
    {
        Alarm alarm({{from, [&] { mark(marks[0]); }}, {from + kMeasure, [&] {
                                                           mark(marks[1]);
                                                           over = true;
                                                       }}});
        app.Run([&](engine::InputQueue&) { return !over; },
                [&](bool drawn) {
                    ++wakes;
                    pictures += drawn;
                });
    }
    const double seconds = std::chrono::duration<double>(marks[1].at - marks[0].at).count();
    const double cpu = marks[1].cpu - marks[0].cpu;
    const int drawn = marks[1].pictures - marks[0].pictures;
    Report(out, "cores", cpu / seconds);
    Report(out, "wakes-per-second", (marks[1].wakes - marks[0].wakes) / seconds);
    Report(out, "pictures-per-second", drawn / seconds);
    if (drawn > 0) Report(out, "cpu-ms-per-picture", cpu * 1000.0 / drawn);
    if (drawing && drawn > 0) {
        const double rate = drawn / seconds;
        const double floor = QuadCpuMsPerPicture(app.window(), rate, kMeasure, err);
        if (floor < 0) return 1;
        Report(out, "floor-cpu-ms-per-picture", floor);
    }
    return 0;
}

// Launch to the first frame of the first scene in a window, as the launcher sees it.
int StartProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kWindowWidth, kWindowHeight, false, platform::FrameLoop::Drawing::WhenChanged), err))
        return 1;
    app.loop().Enter(engine::SceneManager::FirstScene());
    bool shown = false;
    app.Run([&](engine::InputQueue&) { return !shown; },
            [&](bool drawn) {
                if (drawn) Report(out, "first-frame", Ms(Clock::now() - kProcessStart));
                shown = shown || drawn;
            });
    return 0;
}

// Its floor: an empty window that clears once.
int StartFloorProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    platform::sdl::SdlWindow window;
    if (!OpenBareWindow(window, o, kWindowWidth, kWindowHeight, false, err)) return 1;
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Present();
    Report(out, "first-frame", Ms(Clock::now() - kProcessStart));
    return 0;
}

// The resident memory a few seconds into the play scene (Easy level 1) in a window.
int MemoryProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    SelectLevel(0, 0);
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kWindowWidth, kWindowHeight, false, platform::FrameLoop::Drawing::WhenChanged), err))
        return 1;
    app.loop().Enter(kPlayScene);
    std::atomic<bool> over{false};
    Alarm alarm({{kMemoryAt, [&] { over = true; }}});
    app.Run([&](engine::InputQueue&) { return !over; });
    Report(out, "resident-kb", static_cast<double>(ResidentKb()));
    return 0;
}

// Its floor: a window of the same size drawing one textured quad 30 times a second.
int MemoryFloorProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    platform::sdl::SdlWindow window;
    if (!OpenBareWindow(window, o, kWindowWidth, kWindowHeight, false, err)) return 1;
    if (QuadCpuMsPerPicture(window, 30.0, kMemoryAt, err) < 0) return 1;
    Report(out, "resident-kb", static_cast<double>(ResidentKb()));
    return 0;
}

// Draws every scene the measures show once, so that the driver's compiled programs are in the
// cache: the measures then see a start as every start after the first on a machine is.
int WarmProbe(const BenchOptions& o, std::ostream& err) {
    // The renderer compiles for the size and kind of window too: both the measures use.
    for (const auto& [width, height] : {std::pair{kWindowWidth, kWindowHeight}, std::pair{kFrameWidth, kFrameHeight}}) {
        platform::sdl::WindowApp app;
        if (!OpenWindow(app, Config(o, width, height, true, platform::FrameLoop::Drawing::OnlyWhenAsked), err))
            return 1;
        platform::FrameLoop& loop = app.loop();
        for (const std::string& scene : {engine::SceneManager::FirstScene(), std::string("Start"), std::string("Menu"),
                                         std::string("Level"), std::string(kPlayScene)}) {
            if (scene == kPlayScene) SelectLevel(kLargestMode, levels::LargestLevel(kLargestMode));
            loop.Enter(scene);
            for (int i = 0; i < 60; ++i) loop.Step(kDt, {.draw = true, .present = true});
        }
        loop.renderer().Finish();
    }
    return 0;
}

}  // namespace

int RunProbe(const std::string& probe, const BenchOptions& o, std::ostream& out, std::ostream& err) {
    if (probe == "clear") return ClearProbe(o, out, err);
    if (probe == "frame") return FrameProbe(o, out, err);
    if (probe == "start") return StartProbe(o, out, err);
    if (probe == "floor-start") return StartFloorProbe(o, out, err);
    if (probe == "memory") return MemoryProbe(o, out, err);
    if (probe == "floor-memory") return MemoryFloorProbe(o, out, err);
    if (probe == "warm") return WarmProbe(o, err);
    for (const char* scene : {"play", "largest", "Menu", "Start", "Level"})
        if (probe == std::string("window-") + scene) return WindowProbe(o, scene, out, err);
    err << "tritile: no bench probe named \"" << probe << "\"\n";
    return 2;
}

}  // namespace app::bench
