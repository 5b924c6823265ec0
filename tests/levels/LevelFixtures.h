#pragma once
// Small level strings built in code, for tests that need a level of a known shape.

#include "levels/LevelFormat.h"

#include <cmath>
#include <string>
#include <vector>

namespace levelfix {

struct Tile {
    double X, Y, Z;
    double RotX = 270.0, RotY = 0.0, RotZ = 0.0;
};

inline std::string Record(int number, const Tile& t) {
    return levels::TileRecordText(levels::NearestStoredTile(number, {t.X, t.Y, t.Z}, {t.RotX, t.RotY, t.RotZ}));
}

inline std::string Level(const std::vector<Tile>& tiles) {
    std::string s;
    for (std::size_t i = 0; i < tiles.size(); ++i) s += Record(static_cast<int>(i) + 1, tiles[i]) + "*";
    return s + "z";
}

// A round tower: `rows` rings of 12 upright tiles of radius 4.5 around the camera's pivot,
// every tile turned to face outward: 12 * rows tiles, all of them in plain view.
inline std::vector<Tile> Tower(int rows) {
    std::vector<Tile> tiles;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < 12; ++k) {
            const double a = 30.0 * k;
            const double rad = a * 3.14159265358979323846 / 180.0;
            tiles.push_back(
                {4.5 * std::sin(rad), 6.0 + 2.2 * r, -4.5 * std::cos(rad), 270.0, std::fmod(360.0 - a, 360.0), 0.0});
        }
    }
    return tiles;
}

// A solid block of a x b x c tiles 2.2 apart, centred on the pivot.
inline std::vector<Tile> Block(int a, int b, int c) {
    std::vector<Tile> tiles;
    for (int j = 0; j < b; ++j)
        for (int k = 0; k < c; ++k)
            for (int i = 0; i < a; ++i)
                tiles.push_back(
                    {(i - (a - 1) / 2.0) * 2.2, 8.0 + (j - (b - 1) / 2.0) * 2.2, (k - (c - 1) / 2.0) * 2.2});
    return tiles;
}

}  // namespace levelfix
