#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"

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
