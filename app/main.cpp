#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRITILE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TRITILE_ASAN)
// The software GPU driver keeps allocations per context and is unloaded when the window
// closes, before the leak check runs, so they can be neither attributed nor suppressed by
// name: windowed runs of a sanitizer build would always end in a leak report. Every other check
// stays on; headless runs that want the leak check too set LSAN_OPTIONS=detect_leaks=1.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would kill the game at the write that passes it; ignored,
    // the write fails and the game handles it as a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "tritile: " << parsed.error << ". Try 'tritile --help'.\n";
        return 2;
    }
    return app::RunGame(parsed.options, std::cout, std::cerr);
}
