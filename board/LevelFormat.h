#pragma once
// Reading the level shape strings: one level is a run of tile records, each followed by
// "*", ended by "z"; a record is eight zero-padded decimal fields joined by ",".

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Offsets that keep the stored position values non-negative (subtract them after decoding).
inline constexpr float kLevelOffsetX = 100.0f;
inline constexpr float kLevelOffsetY = 10.0f;
inline constexpr float kLevelOffsetZ = 100.0f;
inline constexpr glm::vec3 kLevelPositionOffset{kLevelOffsetX, kLevelOffsetY, kLevelOffsetZ};

// Mode numbers of the shared selection (SelChallenge).
inline constexpr int kModeEasy = 0;
inline constexpr int kModeChallengeA = 1;
inline constexpr int kModeChallengeB = 2;

// Value of a field: its decimal digits read left to right, every other character skipped;
// no digits reads as 0. An overlong run of digits saturates at INT_MAX instead of
// overflowing, so a damaged field reads as a huge (and out-of-range) value, never as
// a wrapped small or negative one.
int Str2Int(std::string_view field);

// Splits at every separator; n separators always give n + 1 pieces, empty ones included
// (so "a*b*z" gives "a", "b", "z" and "" gives one empty piece).
std::vector<std::string_view> SplitString(std::string_view text, char separator);

// (field[start], field[start+1], field[start+2]) x 0.01, offsets not removed.
// Missing fields read as 0.
glm::vec3 StringToPosition(const std::vector<std::string_view>& fields, std::size_t start);
glm::vec3 StringToPosition(const std::vector<std::string>& fields, std::size_t start);
// The same three fields x 0.1: Euler angles in degrees.
glm::vec3 StringToRotate(const std::vector<std::string_view>& fields, std::size_t start);
glm::vec3 StringToRotate(const std::vector<std::string>& fields, std::size_t start);

// Tile count of a level string: pieces after splitting at "*", minus one.
int LevelTileCount(std::string_view level);

// One of the three compiled-in tables.
struct LevelTableRef {
  const char* const* TabDef0 = nullptr;
  int Count = 0;
  const char* Name = "";
};

// 1 -> LevelTableC0, 2 -> LevelTableC1, any other mode -> LevelTable0.
LevelTableRef LevelTableForMode(int mode);

// Level string at levelIndex of the mode's table; an index outside the table gives an
// empty string (no tiles) rather than reading past the table.
std::string_view LevelString(int mode, int levelIndex);

// Tile count of (mode, level index), the board's first question when a level starts.
int CopyLevelBuffer0(int mode, int levelIndex);
