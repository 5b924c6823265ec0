// How long the level checker takes over all three tables, reachability included.
#include "levels/LevelCheck.h"
#include "levels/LevelTables.h"

#include <benchmark/benchmark.h>

namespace {

// Counts the levels that fail levels::CheckLevel across the easy, challenge A and challenge B
// tables, timing the whole pass, while a second benchmark repeats the check on one challenge B
// level.
void CheckAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        int broken = 0;
        for (int mode : {levels::kModeEasy, levels::kModeChallengeA, levels::kModeChallengeB}) {
            const levels::LevelTableRef table = levels::LevelTableForMode(mode);
            for (int i = 0; i < table.Count; ++i) broken += levels::CheckLevel(table.TabDef0[i]).Ok() ? 0 : 1;
        }
        benchmark::DoNotOptimize(broken);
    }
}
// One iteration is a full pass over the three tables, so a single run is measured instead of many.
BENCHMARK(CheckAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

void CheckLargestLevel(benchmark::State& state) {
    const std::string_view level = levels::LevelString(levels::kModeChallengeB, 303);
    for (auto _ : state) benchmark::DoNotOptimize(levels::CheckLevel(level).HiddenRecords.size());
}
BENCHMARK(CheckLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
