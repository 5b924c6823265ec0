#pragma once
// Building blocks of the level generator: a shape is a list of tiles (centre and Euler
// angles) with the family it belongs to and the parameters that made it.

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace levelgen {

inline constexpr double kPi = 3.14159265358979323846;
inline double Rad(double deg) { return deg * kPi / 180.0; }
inline double Deg(double rad) { return rad * 180.0 / kPi; }

// Default spacing of neighbouring tile centres.
inline constexpr double kStep = 2.2;

struct GenTile {
    glm::dvec3 Pos{0.0};
    glm::dvec3 Euler{0.0};  // degrees, turn about z, then x, then y
};

// Euler angles of the rotation whose columns are the tile's local axes. At x = 90 or 270
// the whole turn goes into y and z is 0, the form the engine reads back.
glm::dvec3 EulerFromMatrix(const glm::dmat3& m);
glm::dmat3 MatrixFromEuler(const glm::dvec3& eulerDeg);

// Orientation that puts the tile's picture side (local +y) along `normal` and the top of
// the picture (local +z) toward `up`. A tile facing the default camera is (270, 0, 0).
glm::dvec3 EulerFacing(const glm::dvec3& normal, const glm::dvec3& up = {0.0, 1.0, 0.0});

struct Shape {
    std::string Family;
    std::string Variant;
    std::vector<GenTile> Tiles;
    bool Fixed = false;  // keep positions as given (no recentring)

    void Add(const glm::dvec3& pos, const glm::dvec3& normal, const glm::dvec3& up = {0.0, 1.0, 0.0}) {
        Tiles.push_back({pos, EulerFacing(normal, up)});
    }
    void AddEuler(const glm::dvec3& pos, const glm::dvec3& euler) { Tiles.push_back({pos, euler}); }
    // Upright tile looking toward -z (front) or +z (back).
    void AddFront(const glm::dvec3& pos) { AddEuler(pos, {270.0, 0.0, 0.0}); }
    void AddBack(const glm::dvec3& pos) { AddEuler(pos, {270.0, 180.0, 0.0}); }
    // `depth` upright tiles kStep apart along z, centred on pos; of two or more, the one at
    // the back looks toward +z, so the stack shows faces from both sides.
    void AddStack(const glm::dvec3& pos, int depth) {
        for (int k = 0; k < depth; ++k) {
            const glm::dvec3 at = pos + glm::dvec3(0, 0, (k - (depth - 1) / 2.0) * kStep);
            if (k == depth - 1 && depth > 1) {
                AddBack(at);
            } else {
                AddFront(at);
            }
        }
    }
    std::size_t Size() const { return Tiles.size(); }
    // Drops every tile closer than minDistance to one kept before it (parts that overlap where
    // they meet).
    void DropNearDuplicates(double minDistance) {
        std::vector<GenTile> kept;
        for (const GenTile& t : Tiles) {
            bool dup = false;
            for (const GenTile& u : kept) dup = dup || glm::length(u.Pos - t.Pos) < minDistance;
            if (!dup) kept.push_back(t);
        }
        Tiles = std::move(kept);
    }
};

// Horizontal unit vector at heading a (degrees): 0 is toward the default camera (-z),
// 90 toward +x.
inline glm::dvec3 Heading(double aDeg) { return {std::sin(Rad(aDeg)), 0.0, -std::cos(Rad(aDeg))}; }

// Largest number of upright tiles a ring of radius r holds without their inner edges
// touching (cube edge 1.8 plus a small gap).
int RingCapacity(double r);
// Tiles for a ring of radius r at about `spacing` apart, never more than it holds.
int RingCount(double r, double spacing);

// A ring of m tiles around the vertical axis at height y and radius r, faces turned out
// and tipped up by `elevation` degrees (a cone surface), starting at heading `phase`.
void AddRing(Shape& s, double y, double r, int m, double phase = 0.0, double elevation = 0.0);

// A sphere of radius R resting on y = 0, or the band of it between the polar angles
// fromDeg and toDeg (0 at the bottom), rings about latSpacing apart.
void AddSphere(Shape& s, double R, double latSpacing, double ringSpacing, double fromDeg, double toDeg, bool poles);

// Tiles along a straight segment from a to b (both ends included), n tiles.
void AddLine(Shape& s, const glm::dvec3& a, const glm::dvec3& b, int n, const glm::dvec3& normal, const glm::dvec3& up);

// Tiles strung along the open segment between two shared corners a and b (corners not
// included), about `spacing` apart, each tile lying along the segment with its picture
// turned toward `outward`.
void AddEdge(Shape& s, const glm::dvec3& a, const glm::dvec3& b, double spacing, const glm::dvec3& outward);

// Surface of revolution: the profile (r, y) polyline from bottom to top is walked at
// `spacing` along its length and each stop becomes a ring (a single tile on the axis).
void AddLathe(Shape& s, const std::vector<glm::dvec2>& profile, double spacing, double ringSpacing,
              bool alternatePhase = true);

// Flat picture of tiles on a grid in the x-y plane: cells where inside(u, v) holds, with
// u, v the cell centre in grid units from the grid centre. layers 1: front only, 2: front
// and back.
void AddRaster(Shape& s, int cols, int rows, double step, int layers,
               const std::function<bool(double u, double v)>& inside);

// Turns the whole shape (positions about the origin, and every tile) by rotation r.
void RotateShape(Shape& s, const glm::dmat3& r);
// Rotation by deg degrees about a unit axis.
glm::dmat3 AxisRotation(const glm::dvec3& axis, double deg);

// Moves the shape so that it is centred on x = z = 0 and vertically around y = 8,
// rounding positions to the two decimals the records keep.
void Normalise(Shape& s);

// The level string of a shape.
std::string EncodeLevel(const Shape& s);

// Which candidate shapes every family offers.
using Candidates = std::vector<Shape>;
void AddTowerFamilies(Candidates& out);
void AddPyramidFamilies(Candidates& out);
void AddBoxFamilies(Candidates& out);
void AddRoundFamilies(Candidates& out);
void AddLatheFamilies(Candidates& out);
void AddSpiralFamilies(Candidates& out);
void AddBuildingFamilies(Candidates& out);
void AddFlatFamilies(Candidates& out);
void AddLetterFamilies(Candidates& out);

// The first level of each table, which keeps the records the game has always started with.
Shape FirstLevelEasy();
Shape FirstLevelChallengeA();
Shape FirstLevelChallengeB();

// 5x7 glyph of an upper-case letter or digit, rows top to bottom, '#' set.
const char* const* Glyph(char c);

}  // namespace levelgen
