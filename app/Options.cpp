/*
 * Turns the command line into an Options value and writes the help text, both from one table, so
 * an option's parsing and its description stay together. The parser looks an argument up in the
 * table, fetches a value if the row names one, and hands it to the row's setter, which stores it
 * or returns a message; an empty message means success. Parsing stops at the first error and
 * leaves the options set before it in the result. No file is opened here: scenes, paths and
 * advertising keys are checked later by the code that uses them.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>

namespace app {

namespace {
// Whole-number values: false (and nothing set) unless all of `s` is a number in [min, max].
bool ToInt(const std::string& s, long min, long max, long& out) {
    // strtol reads an empty text as 0 and leaves end at the terminator, so without this test ""
    // would pass as a number wherever 0 is in range.
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // end stops at the first character that is not part of the number: "12" leaves it at the
    // terminator and passes, "12x" leaves it at the x and fails. The result is written only after
    // these tests, so the caller's value survives a failure.
    if (*end != '\0' || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

// An empty file name (an unset shell variable) would quietly mean the option was not given and
// start the game window instead.
std::string FileName(std::string& out, const std::string& v, const char* option) {
    if (v.empty()) return std::string(option) + " takes a file name, not an empty text";
    out = v;
    return {};
}

using Group = OptionSpec::Group;

// The order is the order of --help.
const OptionSpec kOptions[] = {
    {"--help", "-h", "", "show this text", Group::General,
     [](Options& o, const std::string&) {
         // Only sets a flag: parsing goes on, so a wrong option after --help is still reported as
         // an error. If --version is given too, RunGame prints the help.
         o.help = true;
         return std::string();
     }},
    {"--version", "", "", "print the version and stop", Group::General,
     [](Options& o, const std::string&) {
         o.version = true;
         return std::string();
     }},
    {"--scene", "", "NAME",
     "start on scene NAME (Start, Menu, Level, MainGame, Sandbox ...) with the\n"
     "current selection",
     Group::General,
     [](Options& o, const std::string& v) {
         // Any text is accepted, because the scenes are not registered yet while the command line
         // is parsed. RunGame looks the name up after RegisterGame and exits with 2 if it is
         // unknown; an empty name counts as none given.
         o.scene = v;
         return std::string();
     }},
    {"--size", "", "WxH",
     "window or frame size in pixels (default 540x960 in a window, made\n"
     "smaller to fit a screen too small for it; 720x1280 headless)",
     Group::General,
     [](Options& o, const std::string& v) {
         size_t x = v.find('x');
         long w = 0, h = 0;
         // "1080x1920" is cut at index 4 into "1080" and "1920". "1080x" leaves an empty second
         // half, which ToInt refuses, and the test for a missing x comes first so that substr is
         // not given a position built from npos.
         if (x == std::string::npos || !ToInt(v.substr(0, x), 64, 16384, w) || !ToInt(v.substr(x + 1), 64, 16384, h))
             return "--size takes WIDTHxHEIGHT in pixels (64 to 16384), not '" + v + "'";
         // Width and height are stored together once both have passed, so RunWindowed and
         // RunHeadless can tell from the width whether a size was given. The lower limit of 64
         // keeps 0 free to mean none.
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         return std::string();
     }},
    {"--fullscreen", "", "", "open the window full screen", Group::General,
     [](Options& o, const std::string&) {
         o.fullscreen = true;
         return std::string();
     }},
    {"--data-dir", "", "DIR",
     "keep progress, settings, the log and the editor file in DIR\n"
     "(default: progress in $XDG_DATA_HOME/tritile, else\n"
     "~/.local/share/tritile; the log in $XDG_STATE_HOME/tritile, else\n"
     "~/.local/state/tritile)",
     Group::General,
     [](Options& o, const std::string& v) {
         // An empty value (an unset shell variable) would quietly mean the player's own progress.
         if (v.empty()) return std::string("--data-dir takes a directory, not an empty text");
         // A directory given here also takes the log: RunGame passes it to PrepareLogDir only when
         // this text is not empty. Whether it can be used is found out by PrepareDataDir.
         o.dataDir = v;
         return std::string();
     }},
    {"--lang", "", "LOCALE", "act as if the system language were LOCALE (zh_CN, zh_TW, en ...)", Group::General,
     [](Options& o, const std::string& v) {
         // An empty locale counts as not given, and LanguageFromEnvironment then goes by the
         // environment variables.
         o.lang = v;
         return std::string();
     }},
    {"--volume", "", "N",
     "the sound's volume in percent, 0 to 100, kept as a setting (0 mutes;\n"
     "the menu's sound button brings back the last volume)",
     Group::General,
     [](Options& o, const std::string& v) {
         char* end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         // Overflow needs no errno test here: strtol then returns LONG_MAX or LONG_MIN, both
         // outside 0 to 100. An empty text has its own test because it would read as 0 and mute
         // the sound.
         if (v.empty() || *end != '\0' || n < 0 || n > 100)
             return "--volume takes a percent from 0 to 100, not '" + v + "'";
         // RunGame tests whether a volume is present, not whether it is nonzero, so 0 is applied
         // like any other value.
         o.volume = static_cast<int>(n);
         return std::string();
     }},
    {"--reduced-motion", "", "on|off",
     "less motion, kept as a setting: a short fly-in, no idle spins,\n"
     "a still level preview",
     Group::General,
     [](Options& o, const std::string& v) {
         if (v != "on" && v != "off") return "--reduced-motion takes on or off, not '" + v + "'";
         // There are three cases: without the option the stored setting stands, while on and off
         // each replace it. Storing false is therefore not the same as storing nothing.
         o.reducedMotion = v == "on";
         return std::string();
     }},
    {"--editor", "", "", "show the level editor's Save and Load buttons in the play scene", Group::Tools,
     [](Options& o, const std::string&) {
         o.editor = true;
         return std::string();
     }},
    {"--ads", "", "KEY=VALUE",
     "a setting of the local advertising and consent platform (repeatable;\n"
     "the same keys as ads.json in the data directory)",
     Group::Tools,
     [](Options& o, const std::string& v) {
         // Only the '=' is required here, since ConfigureAds splits the text at the first one. The
         // key and value themselves are judged there by ApplyAdsOption.
         if (v.find('=') == std::string::npos) return "--ads takes KEY=VALUE, not '" + v + "'";
         // Repeats add up instead of replacing each other. ConfigureAds applies them in
         // command-line order, after the settings from the data directory are loaded.
         o.ads.push_back(v);
         return std::string();
     }},
    {"--seed", "", "N", "seed the game's random source (levels deal the same faces)", Group::Tools,
     [](Options& o, const std::string& v) {
         char* end = nullptr;
         errno = 0;
         unsigned long long s = std::strtoull(v.c_str(), &end, 10);
         // strtoull accepts a minus sign and wraps the result, so "-1" would become the largest
         // seed; the first character is tested to refuse it. ERANGE catches numbers too large for
         // the type.
         if (v.empty() || *end != '\0' || errno == ERANGE || v[0] == '-')
             return "--seed takes a whole number, not '" + v + "'";
         o.seed = s;
         return std::string();
     }},
    {"--screenshot", "", "FILE.png",
     "render offscreen and write a PNG of the last frame (no display needed);\n"
     "with --scene, --frames N (default 120), --script FILE, --size",
     Group::Tools, [](Options& o, const std::string& v) { return FileName(o.screenshot, v, "--screenshot"); }},
    {"--msaa", "", "N",
     "smooth edges with N samples per pixel: 0, 2 or 4 (default 4, none on\n"
     "a software renderer, where they cost more than they show)",
     Group::General,
     [](Options& o, const std::string& v) {
         if (v != "0" && v != "2" && v != "4") return "--msaa takes 0, 2 or 4 samples per pixel, not '" + v + "'";
         // The comparison above lets through just three texts, so stoi cannot throw here; "02" and
         // "4x" have already been refused.
         o.msaa = std::stoi(v);
         return std::string();
     }},
    {"--bench", "", "",
     "measure frames, logic, idle wake-ups, start-up and memory, each beside\n"
     "a fair floor drawn on this machine in the same run, and print one table\n"
     "(offscreen, about a minute)",
     Group::Tools,
     [](Options& o, const std::string&) {
         o.bench = true;
         return std::string();
     }},
    {"--strict", "", "", "with --bench: exit 1 when a measure misses its target", Group::Tools,
     [](Options& o, const std::string&) {
         o.strict = true;
         return std::string();
     }},
    {"--levels", "", "MODE",
     "print the level shape strings of a table, one a line\n"
     "(MODE 0 Easy, 1 Challenge A, 2 Challenge B)",
     Group::Tools,
     [](Options& o, const std::string& v) {
         long n = 0;
         if (!ToInt(v, 0, 2, n))
             return "--levels takes a mode: 0 (Easy), 1 (Challenge A) or 2 (Challenge B), not '" + v + "'";
         // Mode 0 is a real table, so later code asks whether levelsMode is set, not whether it is
         // nonzero.
         o.levelsMode = static_cast<int>(n);
         return std::string();
     }},
    {"--check-level", "", "FILE",
     "check a level string or an editor file (mjdefs.txt) against the level\n"
     "format's rules and report what it breaks (exit 1) or its tile count",
     Group::Tools, [](Options& o, const std::string& v) { return FileName(o.checkLevel, v, "--check-level"); }},

    {"--headless", "", "", "run without a window at a fixed frame time", Group::Driver,
     [](Options& o, const std::string&) {
         o.headless = true;
         return std::string();
     }},
    {"--script", "", "FILE", "follow a script of steps (implies --headless unless --screenshot)", Group::Driver,
     [](Options& o, const std::string& v) { return FileName(o.script, v, "--script"); }},
    {"--dt", "", "SECONDS", "the fixed frame time (default 0.016667)", Group::Driver,
     [](Options& o, const std::string& v) {
         char* end = nullptr;
         float f = std::strtof(v.c_str(), &end);
         // strtof also reads "nan" and "inf". A NaN compares false with both limits and would slip
         // through them, so isfinite has to reject it.
         if (v.empty() || *end != '\0' || !std::isfinite(f) || f <= 0.0f || f > 1.0f)
             return "--dt takes a frame time in seconds above 0 and at most 1, not '" + v + "'";
         o.dt = f;
         return std::string();
     }},
    {"--frames", "", "N", "headless without a script: run N frames (default 600)", Group::Driver,
     [](Options& o, const std::string& v) {
         long n = 0;
         if (!ToInt(v, 0, 10000000, n)) return "--frames takes a number of frames, not '" + v + "'";
         // A given 0 differs from no option at all: RunHeadless then runs no frames, where without
         // the option it runs 600.
         o.frames = static_cast<int>(n);
         return std::string();
     }},
    {"--monkey", "", "STEPS",
     "random taps, drags, pinches, wheel turns, keys and button presses over\n"
     "every scene in turn with random advertising settings, checking the\n"
     "board and the store after every frame (exit 1 on the first fault);\n"
     "--seed N picks the run",
     Group::Driver,
     [](Options& o, const std::string& v) {
         long n = 0;
         // Unlike --frames, this starts at 1, so a run of no steps is refused.
         if (!ToInt(v, 1, 100000000, n)) return "--monkey takes a number of steps, not '" + v + "'";
         o.monkey = static_cast<int>(n);
         return std::string();
     }},

    // One measurement of the bench, which the bench runs in a process of its own.
    {"--bench-probe", "", "NAME", "", Group::Hidden,
     [](Options& o, const std::string& v) {
         // The name is not checked here. RunGame passes it to IsFloorProbe before the game is set
         // up, and any name that is not a floor goes to RunBenchProbe after the set-up.
         o.benchProbe = v;
         return std::string();
     }},
};

const OptionSpec* Find(const std::string& name) {
    // An empty argument must not match the empty alias that nearly every row has, or "" would be
    // taken for --version; hence the test for an alias before comparing with it. Names have to
    // match in full, so a shortened option is unknown.
    for (const OptionSpec& spec : kOptions)
        if (name == spec.name || (!spec.alias.empty() && name == spec.alias)) return &spec;
    return nullptr;
}

// One group of the table as --help lists it: the term in a column of 24, its text beside it.
std::string OptionLines(Group group) {
    constexpr size_t kTextColumn = 26;
    std::string out;
    for (const OptionSpec& spec : kOptions) {
        // Rows of another group are skipped. HelpText asks for General, Tools and Driver, which
        // keeps the Hidden rows out of the help although Find still accepts them.
        if (spec.group != group) continue;
        std::string term = "  " + std::string(spec.name);
        if (!spec.alias.empty()) term += ", " + std::string(spec.alias);
        if (!spec.argument.empty()) term += " " + std::string(spec.argument);
        // Pads the term so its text starts at column 26: "  --help, -h" has 12 characters and gets
        // 14 spaces. "  --reduced-motion on|off" has 25, too many for that, and gets the minimum
        // of two. ManPage finds the end of a term by its first double space, so the gap must not
        // shrink to one.
        out += term + std::string(term.size() + 2 <= kTextColumn ? kTextColumn - term.size() : 2, ' ');
        // A line break inside a help text is followed by 26 spaces, which lines the text up and
        // lets ManPage see the line as a continuation, not as a new entry at indent 2.
        for (char c : spec.help) out += c == '\n' ? "\n" + std::string(kTextColumn, ' ') : std::string(1, c);
        out += "\n";
    }
    return out;
}
}  // namespace

// The span refers to the static table, so it stays valid while the program runs. It includes the
// Hidden rows, and a caller that shows the options has to filter by group.
std::span<const OptionSpec> OptionTable() { return kOptions; }

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // The setters write straight into the result through this reference, so a later option
    // overwrites an earlier one of the same name, except for --ads, which collects.
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value"; the value may hold '=' itself.
        std::string a = args[i];
        // Tested before the split at '=', so "--=x" is looked up as an option and refused instead
        // of ending the options.
        if (a == "--") {
            // The game takes no file or other operand, so nothing may follow the end of the options.
            if (i + 1 < args.size()) r.error = "unexpected argument '" + args[i + 1] + "' after --";
            return r;
        }
        // Optional, so that "--lang=" (an empty value was given) differs from "--lang" (the value
        // is the next argument).
        std::optional<std::string> attached;
        // Only the first '=' splits, and only after two dashes: "--ads=a=b" becomes "--ads" with
        // the value "a=b", while "-h=1" stays whole and is then unknown.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.erase(eq);
        }
        const OptionSpec* spec = Find(a);
        if (!spec) {
            r.error = "unknown option '" + a + "'";
            return r;
        }
        std::string value;
        // The argument name shown in the help also decides whether the option takes a value, so a
        // row that leaves it empty refuses one.
        if (!spec->argument.empty()) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // Moves the index on, so the loop does not read the value as an option. It is
                // taken whatever it looks like: "--seed -5" hands "-5" to the setter, which then
                // gives its own message.
                value = args[++i];
            } else {
                r.error = "option " + a + " needs a value";
                return r;
            }
        } else if (attached) {
            r.error = "option " + a + " takes no value";
            return r;
        }
        if (std::string error = spec->set(o, value); !error.empty()) {
            r.error = error;
            return r;
        }
    }
    // Tested after the loop because the two options may come in either order.
    if (o.strict && !o.bench) {
        r.error = "--strict belongs to --bench";
        return r;
    }
    // Also has to wait for the loop, as --screenshot may follow --script. With a screenshot the
    // script runs through RunWindowed instead, which has the frame to save.
    if (!o.script.empty() && !o.headless && o.screenshot.empty()) o.headless = true;
    return r;
}

std::string NoDisplayMessage(const Options& o, const std::function<const char*(const char*)>& getenv) {
    // Each of these runs ends without opening a visible window. A new option of that kind must be
    // added here, or RunGame turns it away on a machine with no display. levelsMode and monkey
    // count when they are set at all, so --levels 0 is included.
    const bool windowless = o.headless || !o.screenshot.empty() || o.bench || !o.benchProbe.empty() || o.levelsMode ||
                            !o.checkLevel.empty() || o.help || o.version || o.monkey;
    // A variable that is set but empty counts as unset. The lookup comes in as a parameter, so a
    // caller can supply an environment other than the real one.
    auto set = [&](const char* name) {
        const char* v = getenv(name);
        return v && *v;
    };
    // A driver the user chose (offscreen for tests, kmsdrm on a console) is theirs to try.
    if (windowless || set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return {};
    // A non-empty text means the window cannot open; RunGame prints it and exits with 1 before
    // anything is created.
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game's window cannot open.\n"
           "Without one: --screenshot FILE.png renders a frame, --headless --script FILE plays a script,\n"
           "--bench measures; SDL_VIDEODRIVER=offscreen runs the window unseen. See 'tritile --help'.";
}

// TRITILE_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time.
std::string VersionText() { return "tritile " TRITILE_VERSION "\n"; }

// The layout is read by ManPage, so edits must keep to it: headings start at column 0 and end in
// ':', entries are indented by two spaces with at least two more before their text, and further
// lines are indented deeper. An ordinary line at column 0 that ended in ':' would become a
// heading.
std::string HelpText() {
    // The raw text is broken off where OptionLines puts in a group, so option descriptions are
    // edited in the table and not here. Limits and defaults named in the prose, such as the frame
    // counts, are plain text and have to be kept in step by hand.
    return R"(Tritile: a 3D tile-matching puzzle. Turn the shape, tap three tiles with the same face.

Usage: tritile [OPTIONS]

With no options the game opens its window on the first scene, as on a phone.

How to play:
  the goal                each level is a shape built from cube tiles; pick three tiles with
                          the same face and they are removed; clear every tile to finish the
                          level. There is no timer and no way to lose; quick series of matches
                          earn bonus points
  seen tiles              any tile you can see can be picked; turn the shape to reach the
                          ones behind
  touch                   tap a tile to pick it, drag to turn the shape, pinch to zoom
  mouse                   click a tile to pick it, drag to turn the shape, turn the wheel to
                          zoom
  keys                    Tab and Shift+Tab go through the buttons and the arrows move between
                          them, Return or Space presses the one in the yellow ring, Escape goes
                          back; in a level the arrows move the tile cursor and Return or Space
                          picks its tile (Tab goes on to the buttons), W A S D or Shift and the
                          arrows turn the shape, + and - or Page Up and Page Down zoom, H asks
                          for a hint, R reshuffles, C changes the style of the faces; F11 or
                          Alt+Return switches full screen
  gamepad                 the D-pad or the left stick moves the focus or the tile cursor, A
                          presses, B goes back, the right stick turns the shape, the triggers
                          zoom, Y asks for a hint, X reshuffles; controllers may be plugged in
                          while the game runs
  buttons                 the bulb shows a matching set for a moment; the dice deals the faces
                          left again among the same tiles
  modes                   Easy has 100 open levels; in Challenge A (208 levels) and Challenge B
                          (304) each level opens the next. Best scores and wins are kept

Options (a value may also be joined to its option: --size=1080x1920; -- ends them):
)" + OptionLines(Group::General) +
           "\n" +
           R"(Files:
  DATA/prefs.sqlite3      settings and records; DATA is --data-dir if given, else
                          $XDG_DATA_HOME/tritile, else ~/.local/share/tritile
  DATA/ads.json           settings of the local advertising and consent platform
  DATA/ads-consent.json   the player's consent answer
  DATA/mjdefs.txt         the level editor's file
  DATA/gamecontrollerdb.txt  more game-controller mappings (SDL's format), read when there
  STATE/tritile.log       the log, a time on each line; STATE is $XDG_STATE_HOME/tritile, else
                          ~/.local/state/tritile, or DATA when --data-dir is given
  STATE/window.json       where the window was left: its place, size and full screen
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

Exit status: 0 success, 1 a failed expectation or check, no display for the window or output
that could not be written, 2 bad command line, script or data directory.

For developers and level authors:
)" + OptionLines(Group::Tools) +
           "\nAutomation driver:\n" + OptionLines(Group::Driver) + "\n" +
           R"(Script steps, one a line; '#' starts a comment. Input steps queue their events and run one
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
  key NAME [FRAMES]       press a key by SDL's name (Return, Tab, Right, PageUp, F11, LeftShift
                          ...; Back is Escape) or a chord (Shift+Tab), and let go after FRAMES
                          frames (default 1)
  pad NAME [FRAMES]       the same with a control of a virtual gamepad by SDL's name (a, b, x, y,
                          dpup, start ...; an axis pushed one way: leftx+, righty-, righttrigger)
  button NAME             tap the interface button with that object name or bound operation
  dump                    print the scene's name and every shared field as one JSON object
  tree                    print the object tree as JSON (names, paths, active flags, positions,
                          components)
  autoplay                play the current level to its end through taps and drags
  autoplay matches N      the same until N more sets are matched, then stop
  autoplay all MODE [FROM]  every level of a mode from FROM on, each Next to the following
  autoplay-keys ..., autoplay-pad ...  the same by keys alone, or by the virtual gamepad alone
  ads KEY=VALUE           an advertising setting, as --ads gives it (listed below)
  close-ads               close whatever the advertising platform shows, as its Close buttons do
  expect-ads-apart S [N]  stop with exit status 1 unless every interstitial and app-open ad so
                          far opened at least S seconds after the last one closed, and N showed
)";
}

}  // namespace app
