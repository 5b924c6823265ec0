#pragma once
// Reading the level shape strings: one level is a run of tile records, each followed by
// "*", ended by "z"; a record is eight zero-padded decimal fields joined by ",".

#include <glm/ext/vector_double3.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

// Offsets that keep the stored position values non-negative (subtract them after decoding).
inline constexpr float kLevelOffsetX = 100.0f;
inline constexpr float kLevelOffsetY = 10.0f;
inline constexpr float kLevelOffsetZ = 100.0f;
inline constexpr glm::vec3 kLevelPositionOffset{kLevelOffsetX, kLevelOffsetY, kLevelOffsetZ};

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

// A record has eight fields: kind, record number, x, y, z, x-, y- and z-rotation.
inline constexpr std::size_t kRecordFieldCount = 8;

// One tile as a record places it.
struct TileRecord {
    glm::vec3 Position{0.0f};  // offsets removed
    glm::vec3 Euler{0.0f};     // degrees
};

// The tile of one record (a piece of the level string between "*"s), or nothing when it
// splits at "," into fewer than `minFields` fields; fields past the end read as 0.
std::optional<TileRecord> ReadTileRecord(std::string_view record, std::size_t minFields = kRecordFieldCount);

// ---- writing ------------------------------------------------------------------------

// The eight fields of one record as stored: positions in hundredths with the offsets
// added, angles in tenths of a degree.
struct StoredTile {
    int Kind = 0;
    int Number = 1;  // 1-based place of the record in its level
    int X = 0, Y = 0, Z = 0;
    int RotX = 0, RotY = 0, RotZ = 0;
};

// Largest value each kind of field can carry: five digits for a position, four for the
// rest. Fields have no sign.
inline constexpr int kStoredPositionMax = 99999;
inline constexpr int kStoredFieldMax = 9999;

// An angle in degrees as a record can hold it: in [0, 360), where what would round up to
// 360.0 is 0.
double StoredAngle(double deg);

// A tile at `position` (offsets not yet added) turned by `eulerDegrees`, each value rounded
// to the nearest step and each angle taken into [0, 360): how the generated tables store
// their tiles.
StoredTile NearestStoredTile(int number, const glm::dvec3& position, const glm::dvec3& eulerDegrees);

// The level editor's rule, from a position whose offsets are already added (in float, as
// the editor adds them): a position is lifted by 0.004 and an angle by 0.01 before the
// digits are cut off, so that values a float holds just under a step (0.07 as 0.0699...)
// land on it, and 359.995 degrees is written as 0. A value the field cannot carry
// (negative, not a number, too many digits) is held at the nearest one it can, and
// `clamped` is set.
StoredTile EditorStoredTile(int number, const glm::vec3& offsetPosition, const glm::vec3& eulerDegrees, bool& clamped);

// "KKK,NNNN,XXXXX,YYYYY,ZZZZZ,AAAA,BBBB,CCCC" without the "*" that follows a record.
// Values beyond a field's digits are held at its edge.
std::string TileRecordText(const StoredTile& tile);

// The records in order, each followed by "*", then the end marker "z".
std::string LevelText(const std::vector<StoredTile>& tiles);

}  // namespace levels
