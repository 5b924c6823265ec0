// How long the level checker takes over all three tables, reachability included.
#include "levels/LevelCheck.h"
#include "levels/LevelTables.h"

#include <benchmark/benchmark.h>

namespace {

// A pass runs every level of the three tables through the checker. The count of broken levels is
// handed to the library so that the work cannot be optimised away.
void CheckAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        int broken = 0;
        for (int mode : {kModeEasy, kModeChallengeA, kModeChallengeB}) {
            const LevelTableRef table = LevelTableForMode(mode);
            for (int i = 0; i < table.Count; ++i) broken += CheckLevel(table.TabDef0[i]).Ok() ? 0 : 1;
        }
        benchmark::DoNotOptimize(broken);
    }
}
// One pass is the whole measurement, without the library's search for an iteration count.
BENCHMARK(CheckAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

void CheckLargestLevel(benchmark::State& state) {
    // Looked up before the loop, so only the check is timed.
    const std::string_view level = LevelString(kModeChallengeB, 303);
    for (auto _ : state) benchmark::DoNotOptimize(CheckLevel(level).HiddenRecords.size());
}
BENCHMARK(CheckLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
