// The parts of the level format that need the generated tables. They live apart from
// LevelFormat.cpp so the level generator can use the readers and the checker before any
// table exists.
#include "levels/LevelTables.h"

#include "levels/LevelTable0.h"
#include "levels/LevelTableC0.h"
#include "levels/LevelTableC1.h"

#include <ostream>

namespace levels {

LevelTableRef LevelTableForMode(int mode) {
    switch (mode) {
        case kModeChallengeA: return {LevelTableC0::TabDef0, LevelTableC0::Count, "LevelTableC0"};
        case kModeChallengeB: return {LevelTableC1::TabDef0, LevelTableC1::Count, "LevelTableC1"};
        default: return {LevelTable0::TabDef0, LevelTable0::Count, "LevelTable0"};
    }
}

std::string_view LevelString(int mode, int levelIndex) {
    const LevelTableRef table = LevelTableForMode(mode);
    if (levelIndex < 0 || levelIndex >= table.Count) return {};
    return table.TabDef0[levelIndex];
}

int LevelCount(int mode) { return LevelTableForMode(mode).Count; }

int CopyLevelBuffer0(int mode, int levelIndex) { return LevelTileCount(LevelString(mode, levelIndex)); }

int LargestLevel(int mode) {
    int best = 0, most = -1;
    for (int i = 0; i < LevelCount(mode); ++i) {
        const int tiles = CopyLevelBuffer0(mode, i);
        if (tiles > most) {
            best = i;
            most = tiles;
        }
    }
    return best;
}

int RunLevelsCommand(int mode, std::ostream& out, std::ostream& err) {
    const LevelTableRef table = LevelTableForMode(mode);
    for (int i = 0; i < table.Count; ++i) out << table.TabDef0[i] << '\n';
    out.flush();
    if (!out) {
        err << "tritile: could not write the levels of " << table.Name << "\n";
        return 2;
    }
    return 0;
}

}  // namespace levels
