#include "app/bench/Bench.h"

#include <GLES3/gl3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/WindowRun.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowApp.h"

extern char** environ;

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using Results = std::map<std::string, double>;

// As close to the launch as a library gets: static initialisation runs before main().
const Clock::time_point kProcessStart = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr int kFrameWidth = 1080, kFrameHeight = 1920;  // a phone's frame
constexpr int kWindowWidth = 540, kWindowHeight = 960;  // a desktop window
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 330;  // the play scene's opening takes a few seconds
constexpr int kWarmFrames = 10;     // drawn before measuring: first uploads are not a frame's cost
constexpr int kMeasuredFrames = 240;
constexpr double kMemoryAt = 5.0;  // seconds after launch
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

// The floor: an empty window of the same size and samples that only clears.
int FloorProbe(const BenchOptions& o, int width, int height, bool frames, std::ostream& out, std::ostream& err) {
    platform::sdl::SdlWindow window;
    platform::sdl::SdlWindow::Config c;
    c.width = width;
    c.height = height;
    c.hidden = frames;
    c.samples = o.msaa;
    std::string error;
    if (!window.Open(c, &error)) {
        err << "tritile: " << error << "\n";
        return 1;
    }
    auto clear = [] {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    clear();
    window.Present();
    Report(out, "first-frame", Ms(Clock::now() - kProcessStart));
    if (!frames) {
        std::this_thread::sleep_until(
            kProcessStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMemoryAt)));
        Report(out, "resident-kb", static_cast<double>(ResidentKb()));
        return 0;
    }
    double total = 0;
    for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
        Clock::time_point start = Clock::now();
        clear();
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

// The largest level at a phone's size: a drawn frame, its draw calls, the logic of a frame
// without drawing, and the peak memory.
int FrameProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    menu::MenuScript::SelChallenge = kLargestMode;
    menu::MenuScript::SelLevel = LargestLevel(kLargestMode);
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
    return 0;
}

// A scene in a window as a player leaves it: after it settled, the processor time it takes.
// Settled is when its opening is over and it has drawn nothing for half a second; a scene that
// keeps drawing (the turning preview, the start-up bar) is measured from two seconds after its
// opening, when what it draws has reached its full size.
int IdleProbe(const BenchOptions& o, const std::string& what, std::ostream& out, std::ostream& err) {
    std::string scene = what;
    double opening = 2.0;
    if (what == "play" || what == "largest") {
        scene = kPlayScene;
        menu::MenuScript::SelChallenge = what == "play" ? 0 : kLargestMode;
        menu::MenuScript::SelLevel = what == "play" ? 0 : LargestLevel(kLargestMode);
        opening = 7.0;  // the tiles fly in
    }
    if (!engine::SceneManager::Exists(scene)) {
        err << "tritile: no scene named \"" << scene << "\"\n";
        return 1;
    }
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kWindowWidth, kWindowHeight, false, platform::FrameLoop::Drawing::WhenChanged), err))
        return 1;
    app.loop().Enter(scene);
    constexpr double kMeasure = 3.0, kQuiet = 0.5, kMaxOpening = 2.0;
    const Clock::time_point start = Clock::now();
    double settledAt = -1, lastDraw = 0, cpuAtSettle = 0;
    int drawn = 0;
    app.Run(
        [&](engine::InputQueue&) {
            const double t = Seconds(Clock::now() - start);
            if (settledAt < 0 && t >= opening && (t - lastDraw >= kQuiet || t >= opening + kMaxOpening)) {
                settledAt = t;
                cpuAtSettle = CpuSeconds();
            }
            if (settledAt < 0 || t < settledAt + kMeasure) return true;
            Report(out, "cores", (CpuSeconds() - cpuAtSettle) / (t - settledAt));
            Report(out, "draws-per-second", drawn / (t - settledAt));
            return false;
        },
        [&](bool wasDrawn) {
            if (!wasDrawn) return;
            lastDraw = Seconds(Clock::now() - start);
            drawn += settledAt >= 0;
        });
    return 0;
}

// Launch to the first frame of the first scene in a window, then the resident memory a few
// seconds after the launch.
int StartProbe(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    platform::sdl::WindowApp app;
    if (!OpenWindow(app, Config(o, kWindowWidth, kWindowHeight, false, platform::FrameLoop::Drawing::WhenChanged), err))
        return 1;
    app.loop().Enter(engine::SceneManager::FirstScene());
    bool first = true;
    app.Run(
        [&](engine::InputQueue&) {
            if (Seconds(Clock::now() - kProcessStart) < kMemoryAt) return true;
            Report(out, "resident-kb", static_cast<double>(ResidentKb()));
            return false;
        },
        [&](bool drawn) {
            if (drawn && first) Report(out, "first-frame", Ms(Clock::now() - kProcessStart));
            first = first && !drawn;
        });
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
            if (scene == kPlayScene) {
                menu::MenuScript::SelChallenge = kLargestMode;
                menu::MenuScript::SelLevel = LargestLevel(kLargestMode);
            }
            loop.Enter(scene);
            for (int i = 0; i < 60; ++i) loop.Step(kDt, {.draw = true, .present = true});
        }
        loop.renderer().Finish();
    }
    return 0;
}

struct Probe {
    Results values;
    std::string text;         // "probe-text:" lines
    double firstLineMs = -1;  // from the spawn to the first-frame line, as the launcher sees it
    bool ok = false;
};

std::string SelfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return buf;
}

// Runs this binary with --bench-probe NAME and collects what it reports.
Probe RunProbe(const std::string& name, const BenchOptions& o) {
    Probe p;
    int fds[2];
    if (pipe(fds) != 0) return p;
    std::vector<std::string> args = {SelfPath(), "--bench-probe", name, "--data-dir", o.dataDir};
    if (o.msaa >= 0) {
        args.push_back("--msaa");
        args.push_back(std::to_string(o.msaa));
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point launched = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return p;
    }
    std::string pending;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            std::istringstream in(line);
            std::string tag, key;
            double value = 0;
            in >> tag >> key;
            if (tag == "probe:" && in >> value) {
                p.values[key] = value;
                if (key == "first-frame") p.firstLineMs = Ms(Clock::now() - launched);
            } else if (tag == "probe-text:") {
                std::getline(in >> std::ws, p.text);
            }
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    p.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return p;
}

struct Row {
    std::string measure;
    std::string floor, now, ratio, target;
    bool met;
};

std::string Fixed(double v, int decimals, const char* unit) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
    return buf;
}

}  // namespace

int LargestLevel(int mode) {
    int best = 0, bestTiles = -1;
    for (int i = 0; i < levels::LevelCount(mode); ++i) {
        int tiles = levels::CopyLevelBuffer0(mode, i);
        if (tiles > bestTiles) {
            best = i;
            bestTiles = tiles;
        }
    }
    return best;
}

int RunBenchProbe(const std::string& probe, const BenchOptions& o, std::ostream& out, std::ostream& err) {
    UseBuiltAssetsByDefault();
    // Measured offscreen, as the bench runs them, with a display or without one.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (probe == "floor-frame") return FloorProbe(o, kFrameWidth, kFrameHeight, true, out, err);
    if (probe == "floor-start") return FloorProbe(o, kWindowWidth, kWindowHeight, false, out, err);
    if (probe == "frame") return FrameProbe(o, out, err);
    if (probe == "start") return StartProbe(o, out, err);
    if (probe == "warm") return WarmProbe(o, err);
    for (const char* idle : {"play", "largest", "Menu", "Start", "Level"})
        if (probe == std::string("idle-") + idle) return IdleProbe(o, idle, out, err);
    err << "tritile: no bench probe named \"" << probe << "\"\n";
    return 2;
}

int RunBench(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    if (SelfPath().empty()) {
        err << "tritile: --bench needs /proc/self/exe to run its measures\n";
        return 1;
    }
    if (!RunProbe("warm", o).ok) {
        err << "tritile: the bench could not draw the scenes (tritile --bench-probe warm)\n";
        return 1;
    }
    // Each measure alone, so none pays for another's load; the idle ones cost next to nothing
    // and run side by side.
    Probe floorFrame = RunProbe("floor-frame", o);
    Probe frame = RunProbe("frame", o);
    Probe floorStart = RunProbe("floor-start", o);
    Probe start = RunProbe("start", o);
    std::map<std::string, Probe> idle;
    {
        std::vector<std::thread> threads;
        const char* names[] = {"idle-play", "idle-largest", "idle-Menu", "idle-Start", "idle-Level"};
        std::vector<Probe> got(std::size(names));
        for (size_t i = 0; i < std::size(names); ++i) threads.emplace_back([&, i] { got[i] = RunProbe(names[i], o); });
        for (auto& t : threads) t.join();
        for (size_t i = 0; i < std::size(names); ++i) idle[names[i]] = got[i];
    }
    for (const Probe* p : {&floorFrame, &frame, &floorStart, &start})
        if (!p->ok) {
            err << "tritile: a bench measure failed; run it alone to see why (tritile --bench-probe NAME)\n";
            return 1;
        }

    const double samples = floorFrame.values["samples"];
    std::vector<Row> rows;
    {
        double f = floorFrame.values["frame-ms"], n = frame.values["frame-ms"];
        rows.push_back({"largest level (183 tiles), a frame at 1080x1920, " + Fixed(samples, 0, "x MSAA"),
                        Fixed(f, 2, " ms (clear only)"), Fixed(n, 2, " ms"), Fixed(n / f, 1, "x floor"), "<= 2x floor",
                        n <= 2 * f});
    }
    {
        double n = frame.values["tile-draw-calls"];
        rows.push_back({"draw calls for all the tiles", "", Fixed(n, 0, ""), "", "1", n <= 1.0});
    }
    {
        double n = frame.values["logic-us"];
        rows.push_back(
            {"game logic of a frame, largest level, no drawing", "", Fixed(n, 0, " us"), "", "<= 50 us", n <= 50});
    }
    {
        std::string now;
        bool met = true;
        for (const char* k : {"idle-play", "idle-largest", "idle-Menu", "idle-Start"}) {
            double pct = idle[k].ok ? idle[k].values["cores"] * 100.0 : -1;
            now += (now.empty() ? "" : " / ") + (pct < 0 ? std::string("failed") : Fixed(pct, 1, ""));
            met = met && pct >= 0 && pct <= 1.0;
        }
        rows.push_back({"idle CPU in a window: play scene / largest level / menu / start", "0 %", now + " %", "",
                        "<= 1 % each", met});
    }
    {
        Probe& l = idle["idle-Level"];
        double n = l.ok ? l.values["cores"] : -1;
        rows.push_back({"the level browser turning its preview, 540x960 window", "",
                        n < 0 ? "failed" : Fixed(n, 2, " cores"), "", "<= 0.5 core", n >= 0 && n <= 0.5});
    }
    {
        double f = floorStart.firstLineMs, n = start.firstLineMs;
        rows.push_back({"launch to the first frame with content", Fixed(f, 0, " ms"), Fixed(n, 0, " ms"),
                        Fixed(n - f, 0, " ms over"), "<= floor + 150 ms", n >= 0 && n <= f + 150});
    }
    {
        double f = floorStart.values["resident-kb"] / 1024, n = start.values["resident-kb"] / 1024;
        rows.push_back({"resident memory 5 s after start, 540x960", Fixed(f, 0, " MB"), Fixed(n, 0, " MB"),
                        Fixed(n - f, 0, " MB over"), "<= floor + 20 MB", n <= f + 20});
    }
    {
        double f = floorFrame.values["peak-kb"] / 1024, n = frame.values["peak-kb"] / 1024;
        rows.push_back({"peak memory, largest level at 1080x1920", Fixed(f, 0, " MB"), Fixed(n, 0, " MB"),
                        Fixed(n - f, 0, " MB over"), "<= floor + 30 MB", n <= f + 30});
    }

    out << "Renderer: " << floorFrame.text << "; " << std::thread::hardware_concurrency() << " cores; "
        << Fixed(samples, 0, "") << " samples per pixel\n\n";
    out << "| measure | floor | now | ratio | target | |\n|---|---|---|---|---|---|\n";
    bool allMet = true;
    for (const Row& r : rows) {
        out << "| " << r.measure << " | " << r.floor << " | " << r.now << " | " << r.ratio << " | " << r.target << " | "
            << (r.met ? "met" : "MISSED") << " |\n";
        allMet = allMet && r.met;
    }
    out << std::flush;
    return o.strict && !allMet ? 1 : 0;
}

}  // namespace app
