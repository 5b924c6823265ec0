/*
 * Runs the bench's measures as child processes of this same binary and judges the results against
 * floors and fixed limits. RunBench starts with a warm-up, then calls RunProbe for each measure,
 * which spawns the child, reads its "probe:" lines from a pipe and returns them as a Probe. Those
 * values become Rows, printed as one table. In the child, RunBenchProbe sets up the environment
 * and hands over to bench::RunProbe. The two sides share only the text lines and the exit code, so
 * a key renamed on one side must be renamed on the other.
 */
#include "app/bench/Bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/WindowRun.h"
#include "app/bench/BenchProbes.h"

// Handed to the children unchanged, so variables set for the bench, such as SDL_VIDEODRIVER, reach
// the measures too.
extern char** environ;

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using Results = std::map<std::string, double>;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Probe {
    Results values;
    std::string text;         // "probe-text:" lines
    // Stays -1 when no such line arrives, which the launch row counts as a miss.
    double firstLineMs = -1;  // from the spawn to the first-frame line, as the launcher sees it
    bool ok = false;
};

std::string SelfPath() {
    char buf[4096];
    // readlink writes no terminating zero, so one byte is kept back for it.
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
    // A negative value is not passed on, which leaves the child with its own default.
    if (o.msaa >= 0) {
        args.push_back("--msaa");
        args.push_back(std::to_string(o.msaa));
    }
    // These pointers lead into the strings of args, which must not change or go away before the
    // spawn. The null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes into the pipe and its error text is dropped, which is why a failed
    // measure has to be run alone to see its reason.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Taken before the spawn, so that creating and loading the process counts as part of the
    // launch.
    const Clock::time_point launched = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading. Otherwise the pipe would never report
    // its end and the loop below would wait forever.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return p;
    }
    std::string pending;
    char buf[4096];
    ssize_t n;
    // A read may stop in the middle of a line, so the remainder waits in pending: "probe: logic-us
    // 4" followed by "2\n" is parsed once, as 42. Text after the last newline is ignored.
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
                // Timed on arrival, by the parent's clock. The number in the line itself counts
                // only from the child's static initialisation.
                if (key == "first-frame") p.firstLineMs = Ms(Clock::now() - launched);
            } else if (tag == "probe-text:") {
                // The word after the tag has already gone into key, so "probe-text: renderer NAME"
                // leaves just NAME.
                std::getline(in >> std::ws, p.text);
            }
        }
    }
    close(fds[0]);
    int status = 0;
    // Waits for the exit and reaps the child. One ended by a signal counts as failed, even if it
    // had reported values.
    waitpid(pid, &status, 0);
    p.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return p;
}

// One line of the table, with its numbers already formatted, so the verdict in met is worked out
// from the unrounded values.
struct Row {
    std::string measure;
    std::string floor, now, ratio, target;
    bool met;
    bool judged = true;  // false: shown for information, no target
};

std::string Fixed(double v, int decimals, const char* unit) {
    char buf[64];
    // Text beyond 63 characters is cut off, so a long unit has to leave room for the number.
    // Fixed(1.234, 2, "x") gives "1.23x".
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
    return buf;
}

}  // namespace

// The frame and window measures also draw floors, but inside a process that runs the game, so they
// don't belong here.
bool IsFloorProbe(const std::string& probe) {
    return probe == "clear" || probe == "floor-start" || probe == "floor-memory";
}

int RunBenchProbe(const std::string& probe, const BenchOptions& o, std::ostream& out, std::ostream& err) {
    UseBuiltAssetsByDefault();
    // Measured offscreen, as the bench runs them, with a display or without one.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return bench::RunProbe(probe, o, out, err);
}

int RunBench(const BenchOptions& o, std::ostream& out, std::ostream& err) {
    if (SelfPath().empty()) {
        err << "tritile: --bench needs /proc/self/exe to run its measures\n";
        return 1;
    }
    // Has to come first: it fills the driver's cache of compiled programs, without which the first
    // measures would pay for compiling.
    if (!RunProbe("warm", o).ok) {
        err << "tritile: the bench could not draw the scenes (tritile --bench-probe warm)\n";
        return 1;
    }
    // Each measure alone, so none pays for another's load; the idle ones cost next to nothing
    // and run side by side.
    std::map<std::string, Probe> p;
    for (const char* name :
         {"clear", "frame", "floor-start", "start", "floor-memory", "memory", "window-Start", "window-Level"})
        p[name] = RunProbe(name, o);
    {
        const char* names[] = {"window-play", "window-largest", "window-Menu"};
        std::vector<Probe> got(std::size(names));
        std::vector<std::thread> threads;
        // Each thread writes only its own element of got, so no lock is needed. The map is filled
        // after the joins, because inserting into it from several threads at once would be a data
        // race.
        for (size_t i = 0; i < std::size(names); ++i) threads.emplace_back([&, i] { got[i] = RunProbe(names[i], o); });
        for (auto& t : threads) t.join();
        for (size_t i = 0; i < std::size(names); ++i) p[names[i]] = got[i];
    }
    // One failed measure ends the bench before any row is built, so no table is printed from
    // partial results.
    for (const auto& [name, probe] : p)
        if (!probe.ok) {
            err << "tritile: the bench measure " << name << " failed; run it alone to see why (tritile --bench-probe "
                << name << ")\n";
            return 1;
        }
    // A key that the measure didn't report reads as 0, since operator[] inserts it.
    auto v = [&](const char* probe, const char* key) { return p[probe].values[key]; };

    const double samples = v("clear", "samples");
    std::vector<Row> rows;
    {
        const double f = v("frame", "floor-ms"), n = v("frame", "frame-ms");
        rows.push_back({"largest level (" + Fixed(v("frame", "floor-tiles"), 0, " tiles") +
                            "), a frame at 1080x1920, " + Fixed(samples, 0, "x MSAA"),
                        Fixed(f, 2, " ms (the tiles, one texture, diffuse light)"), Fixed(n, 2, " ms"),
                        Fixed(n / f, 2, "x"), "<= 1.5x", n <= 1.5 * f});
        // Shown for comparison only: met is passed as true so that this row can't affect the
        // strict result.
        const double c = v("clear", "frame-ms");
        rows.push_back({"the same frame against a bare clear", Fixed(c, 2, " ms (clear only)"), Fixed(n, 2, " ms"),
                        Fixed(n / c, 1, "x"), "", true, false});
    }
    {
        // An average over the measured frames, so a single extra call is enough to miss: 241 calls
        // in 240 frames is about 1.004, though the table shows 1.
        const double n = v("frame", "tile-draw-calls");
        rows.push_back({"draw calls for all the tiles", "", Fixed(n, 0, ""), "", "1", n <= 1.0});
    }
    {
        const double n = v("frame", "logic-us");
        rows.push_back(
            {"game logic of a frame, largest level, no drawing", "", Fixed(n, 1, " us"), "", "<= 50 us", n <= 50});
    }
    for (const auto& [probe, what, target] : {std::tuple{"window-Start", "start scene, its bar", 1.1},
                                              std::tuple{"window-Level", "level browser turning its preview", 2.0}}) {
        // A window that drew nothing reports no cost per picture, and both numbers then read as 0.
        // The row asks for values above 0 so that this counts as a miss.
        const double f = v(probe, "floor-cpu-ms-per-picture"), n = v(probe, "cpu-ms-per-picture");
        const std::string rate = Fixed(v(probe, "pictures-per-second"), 0, " pictures a second");
        rows.push_back({std::string(what) + ", 540x960, CPU per picture at " + rate,
                        Fixed(f, 2, " ms (one textured quad at that rate)"), Fixed(n, 2, " ms"), Fixed(n / f, 2, "x"),
                        "<= " + Fixed(target, 1, "x"), n > 0 && f > 0 && n <= target * f});
    }
    {
        std::string now, cpu;
        bool met = true, cpuMet = true;
        for (const char* k : {"window-play", "window-largest", "window-Menu"}) {
            // Cores in use become a percentage of one core: 0.004 is shown as 0.40 %. Each of the
            // three scenes must keep within the limits, so one busy scene fails the row for all.
            const double wakes = v(k, "wakes-per-second"), pct = v(k, "cores") * 100.0;
            now += (now.empty() ? "" : " / ") + Fixed(wakes, 1, "");
            cpu += (cpu.empty() ? "" : " / ") + Fixed(pct, 2, "");
            met = met && wakes <= 1.0;
            cpuMet = cpuMet && pct <= 1.0;
        }
        rows.push_back({"wake-ups while idle: play scene / largest level / menu", "0 a second", now + " a second", "",
                        "<= 1 a second each", met});
        rows.push_back(
            {"idle CPU in a window: play scene / largest level / menu", "0 %", cpu + " %", "", "<= 1 % each", cpuMet});
    }
    {
        // Uses the parent's timing for both, so that loading the program is included. With a floor
        // of 200 ms, a start of up to 350 ms passes.
        const double f = p["floor-start"].firstLineMs, n = p["start"].firstLineMs;
        rows.push_back({"launch to the first frame with content", Fixed(f, 0, " ms (an empty window)"),
                        Fixed(n, 0, " ms"), Fixed(n - f, 0, " ms over"), "<= floor + 150 ms",
                        n >= 0 && f >= 0 && n <= f + 150});
    }
    {
        // Memory is compared by difference, not ratio: over a floor of 80 MB, 85 MB still passes.
        const double f = v("floor-memory", "resident-kb") / 1024, n = v("memory", "resident-kb") / 1024;
        rows.push_back({"resident memory 5 s into the play scene, 540x960",
                        Fixed(f, 1, " MB (a window drawing one textured quad)"), Fixed(n, 1, " MB"),
                        Fixed(n - f, 1, " MB over"), "<= floor + 5 MB", n <= f + 5});
    }
    {
        // The frame measure reports its peak before it builds its own floor drawing, so that
        // drawing isn't counted in it.
        const double f = v("clear", "peak-kb") / 1024, n = v("frame", "peak-kb") / 1024;
        rows.push_back({"peak memory, largest level at 1080x1920", Fixed(f, 0, " MB (the clearing window)"),
                        Fixed(n, 0, " MB"), Fixed(n - f, 0, " MB over"), "<= floor + 30 MB", n <= f + 30});
    }

    // Read here in the parent, but true of the measures as well, since they inherit the
    // environment.
    const char* threads = std::getenv("LP_NUM_THREADS");
    out << "Renderer: " << p["clear"].text << "; " << std::thread::hardware_concurrency() << " cores; "
        << "LP_NUM_THREADS " << (threads ? threads : "unset") << "; " << Fixed(samples, 0, "")
        << " samples per pixel\n\n";
    out << "| measure | floor | now | ratio | target | |\n|---|---|---|---|---|---|\n";
    bool allMet = true;
    for (const Row& r : rows) {
        out << "| " << r.measure << " | " << r.floor << " | " << r.now << " | " << r.ratio << " | " << r.target << " | "
            << (!r.judged ? "information"
                : r.met   ? "met"
                          : "MISSED")
            << " |\n";
        allMet = allMet && r.met;
    }
    out << std::flush;
    // Missed targets change the exit code only in strict mode. Failed measures have already
    // returned 1 above.
    return o.strict && !allMet ? 1 : 0;
}

}  // namespace app
