#pragma once
#include <ostream>

namespace app {

struct BenchOptions {
    int width = 1080;
    int height = 1920;
};

// Measures the play scene on the largest level offscreen and prints the figures. Returns the
// process exit code.
int RunBench(const BenchOptions& options, std::ostream& out, std::ostream& err);

// The index of the level with the most tiles in a mode's table.
int LargestLevel(int mode);

}  // namespace app
