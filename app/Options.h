#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The command line, parsed. Every option is a row of OptionTable().
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    float dt = 1.0f / 60.0f;
    std::string scene;
    std::string screenshot;
    std::optional<int> frames;
    int width = 0;  // 0: the mode's default
    int height = 0;
    bool fullscreen = false;
    bool bench = false;
    bool strict = false;     // --bench: exit 1 when a target is missed
    std::string benchProbe;  // one measurement of the bench, run by the bench in a process of its own
    int msaa = -1;           // samples per pixel; -1: what suits the renderer found
    std::optional<int> levelsMode;
    std::string checkLevel;
    bool editor = false;
    std::string lang;
    std::optional<int> volume;          // percent, stored as the player's setting
    std::optional<bool> reducedMotion;  // stored as the player's setting
    std::vector<std::string> ads;       // KEY=VALUE settings of the advertising stand-in
    std::optional<int> monkey;          // random-input steps
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

// One option: the parser, --help and so the manual page all read this row.
struct OptionSpec {
    // The heading of --help it is listed under: the player's options, those of level authors and
    // developers, the automation driver's, or none.
    enum class Group { General, Tools, Driver, Hidden };
    std::string_view name;      // "--size"
    std::string_view alias;     // "-h", or empty
    std::string_view argument;  // what --help calls its value ("WxH"); empty for a switch
    std::string_view help;      // its text in --help, one line of it per '\n'
    Group group;
    // Sets the option from its value (empty for a switch): an error message, or empty.
    std::string (*set)(Options&, const std::string& value);
};
std::span<const OptionSpec> OptionTable();

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();  // "tritile 1.2.3" and a line break
// Why the game cannot run as asked: it needs its window and there is no display to open it
// on. Empty when it can. `getenv` reads one environment variable (null when unset).
std::string NoDisplayMessage(const Options& o, const std::function<const char*(const char*)>& getenv);

}  // namespace app
