#pragma once
#include <ostream>
#include <string>

namespace app {

struct BenchOptions {
    int msaa = -1;        // samples per pixel; -1: what suits the renderer found
    bool strict = false;  // exit 1 when a measure misses its target
    std::string dataDir;  // the probes keep their (throwaway) progress here
};

// Measures the game beside fair floors drawn on this machine in the same run (the same tiles in
// one plain program, one textured quad at the same rate, an empty window), each measure in a
// process of its own running this binary with --bench-probe, and prints one table. Offscreen:
// no display needed.
int RunBench(const BenchOptions& options, std::ostream& out, std::ostream& err);

// One measure, in the process the bench started: prints "probe: KEY VALUE" lines.
int RunBenchProbe(const std::string& probe, const BenchOptions& options, std::ostream& out, std::ostream& err);

// Whether a probe measures a floor: a bare window, in a process that set up nothing of the game.
bool IsFloorProbe(const std::string& probe);

}  // namespace app
