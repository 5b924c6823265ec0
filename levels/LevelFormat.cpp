/*
 * Converts tiles to and from level strings, holding no state between calls. Reading cuts the text
 * into pieces with SplitString, turns fields into whole numbers with Str2Int, then scales them and
 * removes the position offsets. Writing fills a StoredTile by one of two rules, nearest step or
 * cut-off digits, and TileRecordText and LevelText turn the result into fixed-width text.
 */
#include "levels/LevelFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace levels {

int Str2Int(std::string_view field) {
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') continue;
        const int digit = c - '0';
        // Tested before multiplying, so the sum below cannot overflow. With a 32-bit int and value
        // 214748364, digit 7 still fits, while digit 8 saturates. Once saturated, every further
        // digit lands here again.
        if (value > (INT_MAX - digit) / 10) {
            value = INT_MAX;
            continue;
        }
        value = value * 10 + digit;
    }
    return value;
}

// The pieces are views into `text`, so they must not outlive the buffer behind it.
std::vector<std::string_view> SplitString(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            // A separator at the very end leaves begin equal to the text's length, which substr
            // accepts, giving the final empty piece.
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

namespace {

template <typename Fields>
glm::vec3 ThreeFields(const Fields& fields, std::size_t start, double scale) {
    double v[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (start + i < fields.size()) v[i] = Str2Int(fields[start + i]) * scale;
    }
    // Scaling in double keeps "09600" at exactly 96.00 after the float conversion.
    return glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

}  // namespace

glm::vec3 StringToPosition(const std::vector<std::string_view>& fields, std::size_t start) {
    return ThreeFields(fields, start, 0.01);
}
glm::vec3 StringToPosition(const std::vector<std::string>& fields, std::size_t start) {
    return ThreeFields(fields, start, 0.01);
}
glm::vec3 StringToRotate(const std::vector<std::string_view>& fields, std::size_t start) {
    return ThreeFields(fields, start, 0.1);
}
glm::vec3 StringToRotate(const std::vector<std::string>& fields, std::size_t start) {
    return ThreeFields(fields, start, 0.1);
}

std::optional<TileRecord> ReadTileRecord(std::string_view record, std::size_t minFields) {
    const std::vector<std::string_view> fields = SplitString(record, ',');
    if (fields.size() < minFields) return std::nullopt;
    // Fields 0 and 1 are not read. "000,0001,09600,01000,10000,0000,0450,0000" gives position (-4,
    // 0, 0) and 45 degrees about y.
    return TileRecord{StringToPosition(fields, 2) - kLevelPositionOffset, StringToRotate(fields, 5)};
}

int LevelTileCount(std::string_view level) {
    int stars = 0;
    for (char c : level) {
        if (c == '*') ++stars;
    }
    return stars;
}

namespace {

int NearestPosition(double v, double offset) { return static_cast<int>(std::lround((v + offset) * 100.0)); }
// The remainder turns a product that still rounds to 3600 into 0.
int NearestAngle(double deg) { return static_cast<int>(std::lround(StoredAngle(deg) * 10.0)) % 3600; }

int HeldInField(float v, int maxValue, bool& clamped) {
    // Negated because a comparison with not-a-number is false: `v < 0` would let it through to the
    // cast, which is undefined for it. `clamped` is only ever set here, so one flag can gather the
    // result of several fields.
    if (!(v >= 0.0f)) {  // negative, or not a number
        clamped = true;
        return 0;
    }
    if (v > static_cast<float>(maxValue)) {
        clamped = true;
        return maxValue;
    }
    return static_cast<int>(v);
}

int EditorPosition(float v, bool& clamped) { return HeldInField((v + 0.004f) * 100.0f, kStoredPositionMax, clamped); }

int EditorAngle(float a, bool& clamped) {
    float shifted = a + 0.01f;
    // Takes off one turn at most: 370 becomes 10.01 and is stored as 100. A negative angle is not
    // wrapped as in StoredAngle but held at 0.
    if (shifted >= 360.0f) shifted -= 360.0f;
    return HeldInField(shifted * 10.0f, kStoredFieldMax, clamped);
}

int InField(int v, int maxValue) { return std::clamp(v, 0, maxValue); }

}  // namespace

double StoredAngle(double deg) {
    // fmod keeps the sign of its input, so -450 gives -90 and the next step makes it 270.
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    if (d >= 359.95) d = 0.0;  // would round to 3600, which is 0
    return d;
}

// Nothing is limited to the field widths here; TileRecordText does that when the tile is written.
StoredTile NearestStoredTile(int number, const glm::dvec3& position, const glm::dvec3& eulerDegrees) {
    StoredTile t;
    t.Number = number;
    t.X = NearestPosition(position.x, kLevelOffsetX);
    t.Y = NearestPosition(position.y, kLevelOffsetY);
    t.Z = NearestPosition(position.z, kLevelOffsetZ);
    t.RotX = NearestAngle(eulerDegrees.x);
    t.RotY = NearestAngle(eulerDegrees.y);
    t.RotZ = NearestAngle(eulerDegrees.z);
    return t;
}

StoredTile EditorStoredTile(int number, const glm::vec3& offsetPosition, const glm::vec3& eulerDegrees, bool& clamped) {
    StoredTile t;
    t.Number = number;
    t.X = EditorPosition(offsetPosition.x, clamped);
    t.Y = EditorPosition(offsetPosition.y, clamped);
    t.Z = EditorPosition(offsetPosition.z, clamped);
    t.RotX = EditorAngle(eulerDegrees.x, clamped);
    t.RotY = EditorAngle(eulerDegrees.y, clamped);
    t.RotZ = EditorAngle(eulerDegrees.z, clamped);
    return t;
}

std::string TileRecordText(const StoredTile& t) {
    char buf[64];
    // The widths in the format are minimums, so the limits on each value are what keep a record at
    // 41 characters.
    std::snprintf(buf, sizeof buf, "%03d,%04d,%05d,%05d,%05d,%04d,%04d,%04d", InField(t.Kind, 999),
                  InField(t.Number, kStoredFieldMax), InField(t.X, kStoredPositionMax),
                  InField(t.Y, kStoredPositionMax), InField(t.Z, kStoredPositionMax), InField(t.RotX, kStoredFieldMax),
                  InField(t.RotY, kStoredFieldMax), InField(t.RotZ, kStoredFieldMax));
    return buf;
}

std::string LevelText(const std::vector<StoredTile>& tiles) {
    std::string out;
    // 41 characters and a "*" for each record, plus the closing "z".
    out.reserve(tiles.size() * 42 + 1);
    for (const StoredTile& t : tiles) {
        out += TileRecordText(t);
        out += '*';
    }
    out += 'z';
    return out;
}

}  // namespace levels
