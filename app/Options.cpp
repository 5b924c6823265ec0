#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace app {

namespace {
bool ToInt(const std::string& s, long min, long max, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}
}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value"; the value may hold '=' itself.
        std::string a = args[i];
        std::optional<std::string> attached;
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.erase(eq);
        }
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                attached.reset();
                return true;
            }
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // An empty file name (an unset shell variable) would quietly mean the option was not
        // given and start the game window instead.
        auto fileValue = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = a + " takes a file name, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!fileValue(o.script)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // An empty value (an unset shell variable) would quietly mean the player's own
            // progress.
            if (o.dataDir.empty()) {
                r.error = "--data-dir takes a directory, not an empty text";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) return r;
            char* end = nullptr;
            errno = 0;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno == ERANGE || v[0] == '-') {
                r.error = "--seed takes a whole number, not '" + v + "'";
                return r;
            }
            o.seed = s;
        } else if (a == "--dt") {
            if (!value(v)) return r;
            char* end = nullptr;
            float f = std::strtof(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !std::isfinite(f) || f <= 0.0f || f > 1.0f) {
                r.error = "--dt takes a frame time in seconds above 0 and at most 1, not '" + v + "'";
                return r;
            }
            o.dt = f;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--screenshot") {
            if (!fileValue(o.screenshot)) return r;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            if (!ToInt(v, 0, 10000000, n)) {
                r.error = "--frames takes a number of frames, not '" + v + "'";
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return r;
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ToInt(v.substr(0, x), 64, 16384, w) ||
                !ToInt(v.substr(x + 1), 64, 16384, h)) {
                r.error = "--size takes WIDTHxHEIGHT in pixels (64 to 16384), not '" + v + "'";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--bench-probe") {
            if (!value(o.benchProbe)) return r;
        } else if (a == "--msaa") {
            if (!value(v)) return r;
            if (v != "0" && v != "2" && v != "4") {
                r.error = "--msaa takes 0, 2 or 4 samples per pixel, not '" + v + "'";
                return r;
            }
            o.msaa = std::stoi(v);
        } else if (a == "--levels") {
            if (!value(v)) return r;
            if (!ToInt(v, 0, 2, n)) {
                r.error = "--levels takes a mode: 0 (Easy), 1 (Challenge A) or 2 (Challenge B), not '" + v + "'";
                return r;
            }
            o.levelsMode = static_cast<int>(n);
        } else if (a == "--check-level") {
            if (!fileValue(o.checkLevel)) return r;
        } else if (a == "--monkey") {
            if (!value(v)) return r;
            if (!ToInt(v, 1, 100000000, n)) {
                r.error = "--monkey takes a number of steps, not '" + v + "'";
                return r;
            }
            o.monkey = static_cast<int>(n);
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--lang") {
            if (!value(o.lang)) return r;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v.find('=') == std::string::npos) {
                r.error = "--ads takes KEY=VALUE, not '" + v + "'";
                return r;
            }
            o.ads.push_back(v);
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
        if (attached) {
            r.error = "option " + a + " takes no value";
            return r;
        }
    }
    if (o.strict && !o.bench) {
        r.error = "--strict belongs to --bench";
        return r;
    }
    if (!o.script.empty() && !o.headless && o.screenshot.empty()) o.headless = true;
    return r;
}

std::string NoDisplayMessage(const Options& o, const std::function<const char*(const char*)>& getenv) {
    const bool windowless = o.headless || !o.screenshot.empty() || o.bench || !o.benchProbe.empty() || o.levelsMode ||
                            !o.checkLevel.empty() || o.help || o.version || o.monkey;
    auto set = [&](const char* name) {
        const char* v = getenv(name);
        return v && *v;
    };
    // A driver the user chose (offscreen for tests, kmsdrm on a console) is theirs to try.
    if (windowless || set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game's window cannot open.\n"
           "Without one: --screenshot FILE.png renders a frame, --headless --script FILE plays a script,\n"
           "--bench measures; SDL_VIDEODRIVER=offscreen runs the window unseen. See 'tritile --help'.";
}

std::string VersionText() { return "tritile " TRITILE_VERSION "\n"; }

std::string HelpText() {
    return R"(Tritile: a 3D tile-matching puzzle. Turn the shape, tap three tiles with the same face.

Usage: tritile [OPTIONS]

With no options the game opens its window on the first scene, as on a phone.

Options (a value may also be joined to its option: --size=1080x1920):
  --help, -h              show this text
  --version               print the version and stop
  --scene NAME            start on scene NAME (Start, Menu, Level, MainGame, Sandbox ...) with the
                          current selection
  --size WxH              window or frame size in pixels (default 540x960 in a window, made
                          smaller to fit a screen too small for it; 720x1280 headless)
  --fullscreen            open the window full screen
  --data-dir DIR          keep progress, settings, the log and the editor file in DIR
                          (default: progress in $XDG_DATA_HOME/tritile, else
                          ~/.local/share/tritile; the log in $XDG_STATE_HOME/tritile, else
                          ~/.local/state/tritile)
  --lang LOCALE           act as if the system language were LOCALE (zh_CN, zh_TW, en ...)
  --editor                show the level editor's Save and Load buttons in the play scene
  --ads KEY=VALUE         a setting of the local advertising and consent platform (repeatable;
                          the same keys as ads.json in the data directory)
  --seed N                seed the game's random source (levels deal the same faces)
  --screenshot FILE.png   render offscreen and write a PNG of the last frame (no display needed);
                          with --scene, --frames N (default 120), --script FILE, --size
  --msaa N                smooth edges with N samples per pixel: 0, 2 or 4 (default 4, none on
                          a software renderer, where they cost more than they show)
  --bench                 measure frames, logic, idle cost, start-up and memory against an empty
                          window on this machine and print one table (offscreen, about a minute)
  --strict                with --bench: exit 1 when a measure misses its target
  --levels MODE           print the level shape strings of a table, one a line
                          (MODE 0 Easy, 1 Challenge A, 2 Challenge B)
  --check-level FILE      check a level string or an editor file (mjdefs.txt) against the level
                          format's rules and report what it breaks (exit 1) or its tile count

Automation driver:
  --headless              run without a window at a fixed frame time
  --script FILE           follow a script of steps (implies --headless unless --screenshot)
  --dt SECONDS            the fixed frame time (default 0.016667)
  --frames N              headless without a script: run N frames (default 600)
  --monkey STEPS          random taps, drags, pinches, wheel turns, keys and button presses over
                          every scene in turn with random advertising settings, checking the
                          board and the store after every frame (exit 1 on the first fault);
                          --seed N picks the run

Script steps, one a line; '#' starts a comment. Input steps queue their events and run one
frame; 'tap' presses in one frame and releases in the next. Coordinates are pixels from the
bottom-left corner of the screen.
  scene NAME [keep-open]  load scene NAME now (without it the game starts on its first scene);
                          first closes what the advertising platform shows (an ad card as its
                          Close button does, the consent form unanswered), unless keep-open
  startup [consent|refuse]  start as at launch, with the start-up controller that then serves
                          every scene's advertising requests, and run to the menu after the
                          start-up wait, answering the consent form if it asks
  background | foreground  the app goes to the background or comes back, as the window reports
  set CLASS.FIELD VALUE   set a shared field (MakeCube.BusyTime, MenuScript.RecordScore[3] ...)
  expect CLASS.FIELD VALUE  stop with exit status 1, the line and both values, on a mismatch
  expect scene NAME       check the current scene
  frames N                run N frames
  seconds S               run S seconds of frames
  tap X Y                 press and release at a point
  tap-object NAME         tap the first object named NAME: its collider's centre (or an
                          interface element's middle) projected through the main camera
  down X Y | move X Y | up          the primary button (mouse)
  touch-down ID X Y | touch-move ID X Y | touch-up ID   fingers
  wheel D                 turn the wheel (positive away from the player)
  key NAME                press and release a key (PageUp, PageDown, C, Q, Escape, Back, Space ...)
  button NAME             tap the interface button with that object name or bound operation
  dump                    print the scene's name and every shared field as one JSON object
  tree                    print the object tree as JSON (names, paths, active flags, positions,
                          components)
  autoplay                play the current level to its end through taps and drags
  ads KEY=VALUE           an advertising setting, as --ads gives it (listed below)
  close-ads               close whatever the advertising platform shows, as its Close buttons do
  expect-ads-apart S [N]  stop with exit status 1 unless every interstitial and app-open ad so
                          far opened at least S seconds after the last one closed, and N showed

Files:
  DATA/prefs.sqlite3      settings and records; DATA is --data-dir if given, else
                          $XDG_DATA_HOME/tritile, else ~/.local/share/tritile
  DATA/ads.json           settings of the local advertising and consent platform
  DATA/ads-consent.json   the player's consent answer
  DATA/mjdefs.txt         the level editor's file
  STATE/tritile.log       the log, a time on each line; STATE is $XDG_STATE_HOME/tritile, else
                          ~/.local/state/tritile, or DATA when --data-dir is given
  CACHE/programs/         the shaders as this machine's graphics driver compiled them, so
                          later starts skip compiling; CACHE is $XDG_CACHE_HOME/tritile, else
                          ~/.cache/tritile (safe to delete)

Environment:
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                          the system language, the first one set in this order (--lang wins);
                          zh_CN and zh_SG mean Simplified Chinese, zh_TW, zh_HK and zh_MO
                          Traditional
  TRITILE_ASSETS          the folder of the game's pictures and sounds (default: found beside
                          the installed program)
  DISPLAY, WAYLAND_DISPLAY
                          the display of the window; without either only --screenshot,
                          --bench, --headless and the table commands run, unless
                          SDL_VIDEODRIVER=offscreen is set

Exit status: 0 success, 1 a failed expectation or check (or no display for the window), 2 bad
command line, script or data directory.
)";
}

}  // namespace app
