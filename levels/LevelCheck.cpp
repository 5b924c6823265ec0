#include "levels/LevelCheck.h"

#include "levels/EditorFile.h"
#include "levels/LevelFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <unordered_map>
#include <vector>

namespace levels {

namespace {

constexpr int kFieldCount = static_cast<int>(kRecordFieldCount);
constexpr std::array<std::size_t, kFieldCount> kFieldWidth = {3, 4, 5, 5, 5, 4, 4, 4};
constexpr std::array<const char*, kFieldCount> kFieldName = {"kind", "record number", "x",          "y",
                                                             "z",    "x-rotation",    "y-rotation", "z-rotation"};

constexpr int kMinTiles = 33;
constexpr int kMaxTiles = 183;
constexpr int kStoredXZMin = 8873;   // -11.27
constexpr int kStoredXZMax = 11127;  // +11.27
constexpr int kStoredYMin = 872;     // -1.28
constexpr int kStoredYMax = 3200;    // 22.00
constexpr int kRotationMax = 3599;
constexpr std::size_t kClosePairsShown = 20;
// Past this many tiles (far above any level, already rejected for its count) the spacing pass
// is skipped: tiles piled on one spot would make even the grid compare every pair.
constexpr std::size_t kMaxSpacingTiles = 20000;
// Problems printed by --check-level; the rest are counted.
constexpr std::size_t kProblemsPrinted = 100;

constexpr float kMinCentreDistance = 1.5f;
// Neighbours sit about 2.0 to 2.6 apart; the slack covers the two-decimal fixed point.
constexpr float kNeighbourLow = 2.0f - 0.02f;
constexpr float kNeighbourHigh = 2.6f + 0.02f;
constexpr float kNeighbourShareMin = 0.75f;

constexpr float kHalfEdge = kTileEdge * 0.5f;
// A tap needs a little room: when a tile stands in the way of a ray it counts as this much
// larger on every side, so a slit narrower than twice this between two tiles is no opening.
constexpr float kBlockMargin = 0.15f;
constexpr float kBlockHalf = kHalfEdge + kBlockMargin;
// Radius of the sphere around a tile's box, used to skip tiles far from a ray.
const float kBoundRadius = kHalfEdge * std::sqrt(3.0f) + 0.01f;
const float kBlockRadius = kBlockHalf * std::sqrt(3.0f) + 0.01f;

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A byte as it can be shown on a terminal: printable ASCII as itself, anything else as
// \xHH, so that a damaged file cannot send control sequences to the author's terminal.
std::string Shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) return std::string(1, c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(u));
    return buf;
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += Shown(c);
    if (s.size() > 40) out += "...";
    out += "\"";
    return out;
}

std::string Fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// ---- camera positions ---------------------------------------------------------------

struct Camera {
    glm::vec3 Pos;
    glm::vec3 Dir;   // unit vector from the pivot toward the camera
    glm::vec3 View;  // unit vector the camera looks along (toward the pivot)
};

// A close look that pinch and keys both reach.
constexpr float kCloseDistance = 30.0f;
static_assert(kCloseDistance > kGestureZoomNearest && kCloseDistance < kCameraDistanceStart);

// Headings every 15 degrees, tilts across the whole allowed range, a close and the
// starting distance. A tile counts as reachable only if one of these sampled positions
// sees it, so the check never passes a tile that needs an unreachable camera.
const std::vector<Camera>& SampledCameras() {
    static const std::vector<Camera> cameras = [] {
        std::vector<Camera> list;
        const float distances[] = {kCloseDistance, kCameraDistanceStart};
        const float tilts[] = {kCameraTiltMin, -30.0f, -15.0f, 0.0f, 15.0f, 30.0f, 45.0f, 60.0f, kCameraTiltMax};
        const double toRad = 3.14159265358979323846 / 180.0;
        for (float d : distances) {
            for (float tilt : tilts) {
                for (int yaw = 0; yaw < 360; yaw += 15) {
                    const double t = tilt * toRad;
                    const double y = yaw * toRad;
                    // Rig turned by yaw about the vertical, pivot tilted, camera at (0, 0, -d).
                    const glm::vec3 dir(static_cast<float>(-std::cos(t) * std::sin(y)), static_cast<float>(std::sin(t)),
                                        static_cast<float>(-std::cos(t) * std::cos(y)));
                    const glm::vec3 pivot(0.0f, kOrbitCentreY, 0.0f);
                    list.push_back({pivot + dir * d, dir, -dir});
                }
            }
        }
        return list;
    }();
    return cameras;
}

// The narrow side of a portrait phone screen sees about 18 degrees off the view axis;
// a tap must land on screen, so rays further off axis do not count.
const float kViewConeCos = std::cos(17.0f * 3.14159265f / 180.0f);

// ---- ray tests ------------------------------------------------------------------------

// Does the segment p + t*d, t in [0, 1], pass through the box (grown by the blocking
// margin)? Exact slab test in the box's own frame.
bool SegmentHitsBox(const glm::vec3& p, const glm::vec3& d, const TileBox& box) {
    constexpr float h = kBlockHalf;
    const float ox = p.x - box.Centre.x, oy = p.y - box.Centre.y, oz = p.z - box.Centre.z;
    float tmin = 0.0f, tmax = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const glm::vec3& a = box.Axes[k];
        const float o = ox * a.x + oy * a.y + oz * a.z;
        const float v = d.x * a.x + d.y * a.y + d.z * a.z;
        if (std::fabs(v) < 1e-9f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float t1 = (-h - o) / v;
        float t2 = (h - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    return true;
}

bool SegmentClear(const glm::vec3& p, const glm::vec3& d, float dd, const std::vector<TileBox>& tiles,
                  std::size_t self) {
    for (std::size_t j = 0; j < tiles.size(); ++j) {
        if (j == self) continue;
        const glm::vec3& c = tiles[j].Centre;
        const float cx = c.x - p.x, cy = c.y - p.y, cz = c.z - p.z;
        float t = (cx * d.x + cy * d.y + cz * d.z) / dd;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float ex = cx - d.x * t, ey = cy - d.y * t, ez = cz - d.z * t;
        if (ex * ex + ey * ey + ez * ez > kBlockRadius * kBlockRadius) continue;
        if (SegmentHitsBox(p, d, tiles[j])) return false;
    }
    return true;
}

// A face point sees the camera when the camera is in front of the face, the point is in
// the camera's view and nothing else lies on the line between them.
bool PointSeesCamera(const glm::vec3& point, const glm::vec3& normal, const Camera& cam,
                     const std::vector<TileBox>& tiles, std::size_t self) {
    const glm::vec3 p = point + normal * 1e-3f;
    const glm::vec3 d = cam.Pos - p;
    const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    const float len = std::sqrt(dd);
    if ((d.x * normal.x + d.y * normal.y + d.z * normal.z) < 0.02f * len) return false;
    if (-(d.x * cam.View.x + d.y * cam.View.y + d.z * cam.View.z) < kViewConeCos * len) return false;
    return SegmentClear(p, d, dd, tiles, self);
}

bool TileReachable(const std::vector<TileBox>& tiles, std::size_t i, const std::vector<Camera>& cams) {
    const TileBox& box = tiles[i];
    struct Face {
        glm::vec3 Normal, Centre, U, V;
    };
    std::array<Face, 6> faces;
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < 2; ++s) {
            const glm::vec3 n = box.Axes[k] * (s == 0 ? 1.0f : -1.0f);
            faces[k * 2 + s] = {n, box.Centre + n * kHalfEdge, box.Axes[(k + 1) % 3], box.Axes[(k + 2) % 3]};
        }
    }
    // First the face centres toward the camera best aligned with each face: this settles
    // almost every tile of an open shape at once.
    std::array<std::vector<std::size_t>, 6> facing;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const glm::vec3& n = faces[f].Normal;
        std::size_t best = 0;
        float bestDot = -2.0f;
        for (std::size_t c = 0; c < cams.size(); ++c) {
            const glm::vec3& dir = cams[c].Dir;
            const float dot = n.x * dir.x + n.y * dir.y + n.z * dir.z;
            if (dot > 0.05f) facing[f].push_back(c);
            if (dot > bestDot) {
                bestDot = dot;
                best = c;
            }
        }
        if (bestDot > 0.05f && PointSeesCamera(faces[f].Centre, n, cams[best], tiles, i)) return true;
    }
    // Then a grid of points on every face toward every camera in front of it.
    const float offsets[] = {0.0f, 0.6f, -0.6f};
    for (float a : offsets) {
        for (float b : offsets) {
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const Face& face = faces[f];
                const glm::vec3 point = face.Centre + face.U * a + face.V * b;
                for (std::size_t c : facing[f]) {
                    if (PointSeesCamera(point, face.Normal, cams[c], tiles, i)) return true;
                }
            }
        }
    }
    return false;
}

// Separating-axis test of two cubes; true when they interpenetrate deeper than tolerance.
bool BoxesOverlap(const TileBox& a, const TileBox& b, float tolerance) {
    const glm::vec3 t = b.Centre - a.Centre;
    auto separated = [&](glm::vec3 axis) {
        const float len2 = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
        if (len2 < 1e-8f) return false;
        axis /= std::sqrt(len2);
        float ra = 0.0f, rb = 0.0f;
        for (int k = 0; k < 3; ++k) {
            ra += std::fabs(glm::dot(a.Axes[k], axis));
            rb += std::fabs(glm::dot(b.Axes[k], axis));
        }
        return std::fabs(glm::dot(t, axis)) >= (ra + rb) * kHalfEdge - tolerance;
    };
    for (int k = 0; k < 3; ++k) {
        if (separated(a.Axes[k]) || separated(b.Axes[k])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(glm::cross(a.Axes[i], b.Axes[j]))) return false;
        }
    }
    return true;
}

}  // namespace

glm::mat3 TileRotation(const glm::vec3& eulerDegrees) {
    const double toRad = 3.14159265358979323846 / 180.0;
    const double cx = std::cos(eulerDegrees.x * toRad), sx = std::sin(eulerDegrees.x * toRad);
    const double cy = std::cos(eulerDegrees.y * toRad), sy = std::sin(eulerDegrees.y * toRad);
    const double cz = std::cos(eulerDegrees.z * toRad), sz = std::sin(eulerDegrees.z * toRad);
    // Ry * Rx * Rz written out; glm matrices are indexed [column][row].
    glm::mat3 m;
    m[0][0] = static_cast<float>(cy * cz + sy * sx * sz);
    m[0][1] = static_cast<float>(cx * sz);
    m[0][2] = static_cast<float>(-sy * cz + cy * sx * sz);
    m[1][0] = static_cast<float>(-cy * sz + sy * sx * cz);
    m[1][1] = static_cast<float>(cx * cz);
    m[1][2] = static_cast<float>(sy * sz + cy * sx * cz);
    m[2][0] = static_cast<float>(sy * cx);
    m[2][1] = static_cast<float>(-sx);
    m[2][2] = static_cast<float>(cy * cx);
    return m;
}

std::vector<TileBox> LevelTileBoxes(std::string_view level) {
    std::vector<TileBox> boxes;
    const std::vector<std::string_view> pieces = SplitString(level, '*');
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::optional<TileRecord> tile = ReadTileRecord(pieces[k]);
        if (!tile) continue;
        TileBox box;
        box.Record = static_cast<int>(k) + 1;
        box.Centre = tile->Position;
        box.Axes = TileRotation(tile->Euler);
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<int> FindHiddenTiles(const std::vector<TileBox>& tiles) {
    const std::vector<Camera>& cams = SampledCameras();
    std::vector<int> hidden;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!TileReachable(tiles, i, cams)) hidden.push_back(tiles[i].Record);
    }
    return hidden;
}

std::vector<std::pair<int, int>> FindOverlappingTiles(const std::vector<TileBox>& tiles, float tolerance) {
    std::vector<std::pair<int, int>> pairs;
    const float reach = 2.0f * kBoundRadius;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            const glm::vec3 t = tiles[j].Centre - tiles[i].Centre;
            if (glm::dot(t, t) > reach * reach) continue;
            if (BoxesOverlap(tiles[i], tiles[j], tolerance)) pairs.emplace_back(tiles[i].Record, tiles[j].Record);
        }
    }
    return pairs;
}

LevelReport CheckLevel(std::string_view level, const LevelCheckOptions& options) {
    LevelReport report;
    // A file of garbage breaks rules on every record: the first ones are kept, the rest counted.
    auto problem = [&report](std::string text) {
        if (report.Problems.size() < LevelReport::kProblemsKept) {
            report.Problems.push_back(std::move(text));
        } else {
            ++report.ProblemsNotKept;
        }
    };
    report.TileCount = LevelTileCount(level);

    if (level.empty()) {
        problem("the level string is empty");
        return report;
    }
    std::size_t badChars = 0;
    for (std::size_t i = 0; i < level.size(); ++i) {
        const char c = level[i];
        const bool allowed = (c >= '0' && c <= '9') || c == ',' || c == '*' || (c == 'z' && i + 1 == level.size());
        if (allowed) continue;
        if (badChars++ == 0) {
            problem("unexpected character '" + Shown(c) + "' at offset " + std::to_string(i) +
                    " (only digits, \",\", \"*\" and a final \"z\" belong in a level string)");
        }
    }
    if (badChars > 1) problem(std::to_string(badChars) + " unexpected characters in all");

    const std::vector<std::string_view> pieces = SplitString(level, '*');
    if (pieces.back() != "z") {
        problem("the level string must end with \"*z\", its last piece is " + Quoted(pieces.back()));
    }

    const int n = report.TileCount;
    if (n % 3 != 0) problem("tile count " + std::to_string(n) + " is not a multiple of 3");
    if (n < kMinTiles || n > kMaxTiles) {
        problem("tile count " + std::to_string(n) + " is outside " + std::to_string(kMinTiles) + ".." +
                std::to_string(kMaxTiles));
    }

    for (int k = 0; k < n; ++k) {
        const std::string rec = "record " + std::to_string(k + 1) + ": ";
        const std::vector<std::string_view> fields = SplitString(pieces[static_cast<std::size_t>(k)], ',');
        if (fields.size() != static_cast<std::size_t>(kFieldCount)) {
            problem(rec + std::to_string(fields.size()) + " fields, expected 8 (" +
                    Quoted(pieces[static_cast<std::size_t>(k)]) + ")");
            continue;
        }
        bool wellFormed = true;
        for (int f = 0; f < kFieldCount; ++f) {
            const std::string_view field = fields[static_cast<std::size_t>(f)];
            if (field.size() != kFieldWidth[static_cast<std::size_t>(f)] || !AllDigits(field)) {
                problem(rec + kFieldName[static_cast<std::size_t>(f)] + " field " + Quoted(field) + " is not " +
                        std::to_string(kFieldWidth[static_cast<std::size_t>(f)]) + " digits");
                wellFormed = false;
            }
        }
        if (!wellFormed) continue;
        if (fields[0] != "000") problem(rec + "kind is " + Quoted(fields[0]) + ", expected \"000\"");
        if (Str2Int(fields[1]) != k + 1) {
            problem(rec + "record number reads " + Quoted(fields[1]) + ", expected " + std::to_string(k + 1));
        }
        auto range = [&](int f, int lo, int hi) {
            const int v = Str2Int(fields[static_cast<std::size_t>(f)]);
            if (v < lo || v > hi) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s %05d is outside %05d..%05d", kFieldName[static_cast<std::size_t>(f)],
                              v, lo, hi);
                problem(rec + buf);
            }
        };
        range(2, kStoredXZMin, kStoredXZMax);
        range(3, kStoredYMin, kStoredYMax);
        range(4, kStoredXZMin, kStoredXZMax);
        for (int f = 5; f < 8; ++f) {
            const int v = Str2Int(fields[static_cast<std::size_t>(f)]);
            if (v > kRotationMax) {
                problem(rec + kFieldName[static_cast<std::size_t>(f)] + " " +
                        std::string(fields[static_cast<std::size_t>(f)]) + " is outside 0000..3599");
            }
        }
    }

    // Geometry of the tiles that decode (the end marker and short pieces place nothing).
    std::vector<TileBox> tiles = LevelTileBoxes(level);
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [n](const TileBox& t) { return t.Record > n; }),
                tiles.end());
    if (tiles.size() > kMaxSpacingTiles) {
        problem("spacing not checked: more than " + std::to_string(kMaxSpacingTiles) + " tiles");
    } else if (tiles.size() >= 2) {
        // Only tiles in the 27 grid cells around a tile can be its nearest neighbour within the
        // band or closer than the minimum, so the pass grows with the tiles, not their square.
        const float cell = kNeighbourHigh;
        auto key = [cell](const glm::vec3& p, int dx, int dy, int dz) {
            auto c = [cell](float v, int d) { return static_cast<std::int64_t>(std::floor(v / cell)) + d; };
            return ((c(p.x, dx) & 0x1fffff) << 42) | ((c(p.y, dy) & 0x1fffff) << 21) | (c(p.z, dz) & 0x1fffff);
        };
        std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
        for (std::size_t i = 0; i < tiles.size(); ++i) grid[key(tiles[i].Centre, 0, 0, 0)].push_back(i);
        std::size_t inBand = 0;
        std::size_t closePairs = 0;
        std::vector<std::size_t> near;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            near.clear();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        if (auto it = grid.find(key(tiles[i].Centre, dx, dy, dz)); it != grid.end())
                            near.insert(near.end(), it->second.begin(), it->second.end());
            // In record order, so the pairs shown are the first ones whatever the layout.
            std::sort(near.begin(), near.end());
            float nearest = 1e30f;
            for (std::size_t j : near) {
                if (i == j) continue;
                const float d = glm::length(tiles[j].Centre - tiles[i].Centre);
                nearest = std::min(nearest, d);
                // Tiles stacked on one spot give a pair for every two of them: the first few say
                // where to look, a count says how many more.
                if (j > i && d < kMinCentreDistance && closePairs++ < kClosePairsShown) {
                    problem("records " + std::to_string(tiles[i].Record) + " and " + std::to_string(tiles[j].Record) +
                            ": centres " + Fixed2(d) + " apart, closer than 1.50");
                }
            }
            if (nearest >= kNeighbourLow && nearest <= kNeighbourHigh) ++inBand;
        }
        if (closePairs > kClosePairsShown) {
            problem("and " + std::to_string(closePairs - kClosePairsShown) + " more pairs of records closer than 1.50");
        }
        const float share = static_cast<float>(inBand) / static_cast<float>(tiles.size());
        if (share < kNeighbourShareMin) {
            problem("only " + std::to_string(static_cast<int>(share * 100.0f + 0.5f)) +
                    "% of the tiles have their nearest neighbour 2.0 to 2.6 away (at least 75% expected)");
        }
    }
    // The search tests every ray against every tile, so its time grows with the square of the
    // tile count: past the largest level it runs for many minutes on a file already rejected
    // for its size.
    if (options.CheckReachability && n > kMaxTiles) {
        report.ReachabilitySkipped = true;
    } else if (options.CheckReachability) {
        report.HiddenRecords = FindHiddenTiles(tiles);
    }
    return report;
}

bool LevelStringFromFileText(std::string_view text, std::string& level, std::string& error) {
    level.clear();
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::vector<std::string_view> lines = SplitString(text, '\n');
    auto trimSet = [](std::string_view s, std::string_view set) {
        while (!s.empty() && set.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
        while (!s.empty() && set.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
        return s;
    };
    std::vector<std::string_view> content;
    for (std::string_view line : lines) {
        line = trimSet(line, " \t\r");
        if (!line.empty()) content.push_back(line);
    }
    if (content.empty()) {
        error = "the file is empty";
        return false;
    }
    // One line holding several records (or the end marker) is a whole level string,
    // possibly pasted with its quotes.
    if (content.size() == 1) {
        std::string_view line = trimSet(content[0], "\"");
        if (LevelTileCount(line) > 1 || (!line.empty() && line.back() == 'z')) {
            level.assign(line);
            return true;
        }
    }
    // Otherwise the editor's file, read as the editor's loader reads it.
    for (std::string_view record : EditorRecordLines(text)) {
        level.append(record);
        if (record.back() != '*') level.push_back('*');
    }
    if (level.empty()) {
        error = "the file holds no tile records";
        return false;
    }
    level.push_back('z');
    return true;
}

int RunCheckLevelCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string text;
    switch (ReadLevelFile(path, text)) {
        case LevelFileError::None: break;
        case LevelFileError::Missing: err << "tritile: level file '" << path << "' does not exist\n"; return 2;
        case LevelFileError::Directory: err << "tritile: '" << path << "' is a directory, not a level file\n"; return 2;
        case LevelFileError::NotAFile:
            err << "tritile: '" << path << "' is not a plain file, not a level file\n";
            return 2;
        case LevelFileError::CannotOpen: err << "tritile: cannot open level file '" << path << "'\n"; return 2;
        case LevelFileError::TooLarge:
            err << "tritile: '" << path << "' is larger than 16 MiB, not a level file\n";
            return 2;
        case LevelFileError::CannotRead: err << "tritile: cannot read level file '" << path << "'\n"; return 2;
    }
    std::string level, error;
    if (!LevelStringFromFileText(text, level, error)) {
        err << "tritile: " << path << ": " << error << "\n";
        return 2;
    }
    const LevelReport report = CheckLevel(level);
    out << path << ": " << report.TileCount << " tiles\n";
    for (std::size_t i = 0; i < report.Problems.size() && i < kProblemsPrinted; ++i)
        out << "  " << report.Problems[i] << "\n";
    const std::size_t problems = report.Problems.size() + report.ProblemsNotKept;
    if (problems > kProblemsPrinted) out << "  and " << problems - kProblemsPrinted << " more problems\n";
    for (int r : report.HiddenRecords) {
        out << "  record " << r << ": no picking ray from a reachable camera position hits this tile first\n";
    }
    if (report.ReachabilitySkipped) {
        out << "  reachability not checked: more than " << kMaxTiles << " tiles\n";
    }
    if (report.Ok()) {
        out << path << ": OK\n";
        return 0;
    }
    out << path << ": " << problems << " broken rule(s), " << report.HiddenRecords.size() << " unreachable tile(s)\n";
    return 1;
}

}  // namespace levels
