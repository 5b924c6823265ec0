#pragma once
#include <ostream>
#include <string>

#include "app/bench/Bench.h"

namespace app::bench {

// One measure, in a process of its own: prints "probe: KEY VALUE" lines for the bench to read.
int RunProbe(const std::string& probe, const BenchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app::bench
