#pragma once
// The three compiled-in level tables (generated at build time by tools/levelgen) and how
// many levels each mode has. Code outside this folder reaches the tables only through
// these functions, so the way they are stored can change without touching a caller.

#include "levels/LevelFormat.h"

#include <iosfwd>
#include <string_view>

namespace levels {

// Mode numbers of the shared selection (SelChallenge).
inline constexpr int kModeEasy = 0;
inline constexpr int kModeChallengeA = 1;
inline constexpr int kModeChallengeB = 2;
inline constexpr int kModeCount = 3;

// One of the three compiled-in tables.
struct LevelTableRef {
    const char* const* TabDef0 = nullptr;
    int Count = 0;
    const char* Name = "";
};

// 1 -> LevelTableC0, 2 -> LevelTableC1, any other mode -> LevelTable0.
LevelTableRef LevelTableForMode(int mode);

// Number of levels of the mode's table (any other mode is Easy, as above): the one answer
// to "how many levels", for the menu, the play scene and the tools alike.
int LevelCount(int mode);

// Level string at levelIndex of the mode's table; an index outside the table gives an
// empty string (no tiles) rather than reading past the table.
std::string_view LevelString(int mode, int levelIndex);

// Tile count of (mode, level index), the board's first question when a level starts.
int CopyLevelBuffer0(int mode, int levelIndex);

// The index of the level with the most tiles in the mode's table (the first of equals).
int LargestLevel(int mode);

// `tritile --levels MODE`: prints the level strings of the mode's table, one a line.
int RunLevelsCommand(int mode, std::ostream& out, std::ostream& err);

}  // namespace levels
