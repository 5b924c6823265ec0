#pragma once
// Checks a level shape string against the rules every compiled-in level keeps, and finds
// tiles that the player could never tap because no picking ray reaches them first.

#include "levels/CameraReach.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levels {

// A tile is a cube of this edge centred on its position: the board builds its model and
// collider at this size, so the proof below is about the boxes a tap really hits. The level
// tables put neighbouring centres 2.0 to 2.6 apart.
inline constexpr float kTileEdge = 1.8f;

// Orientation of a tile from its Euler angles in degrees: turn about z, then x, then y,
// each about the fixed axes (Ry * Rx * Rz). Columns are the tile's local axes in world space.
glm::mat3 TileRotation(const glm::vec3& eulerDegrees);

struct TileBox {
    int Record = 0;  // 1-based record number within the level string
    glm::vec3 Centre{0.0f};
    glm::mat3 Axes{1.0f};
};

struct LevelReport {
    int TileCount = 0;                  // pieces after splitting at "*", minus one
    std::vector<std::string> Problems;  // one readable line per broken rule, the first kProblemsKept
    std::size_t ProblemsNotKept = 0;    // broken rules past those
    static constexpr std::size_t kProblemsKept = 1000;
    std::vector<int> HiddenRecords;    // records no reachable picking ray hits first
    bool ReachabilitySkipped = false;  // more tiles than any level may hold: not searched
    bool Ok() const { return Problems.empty() && ProblemsNotKept == 0 && HiddenRecords.empty(); }
};

struct LevelCheckOptions {
    bool CheckReachability = true;
};

LevelReport CheckLevel(std::string_view level, const LevelCheckOptions& options = {});

// Boxes of the records that decode (eight fields), in record order, offsets removed.
std::vector<TileBox> LevelTileBoxes(std::string_view level);

// Record numbers of the tiles that no ray from a reachable camera position hits first.
std::vector<int> FindHiddenTiles(const std::vector<TileBox>& tiles);

// Pairs of record numbers whose boxes interpenetrate by more than the tolerance.
std::vector<std::pair<int, int>> FindOverlappingTiles(const std::vector<TileBox>& tiles, float tolerance = 0.01f);

// Turns the text of a level file into a level string. The file holds either one level
// string, or the level editor's lines (one quoted record per line followed by "+",
// comment lines starting with "/"). Returns false with a message when there is no level.
bool LevelStringFromFileText(std::string_view text, std::string& level, std::string& error);

// `tritile --check-level FILE`: 0 when the level keeps every rule, 1 when it breaks some,
// 2 when the file cannot be read or holds no level.
int RunCheckLevelCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace levels
