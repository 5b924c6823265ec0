/*
 * Places tiles to build level shapes and turns the result into level text. The ring, line, edge,
 * lathe and raster builders append to a Shape's tile list, each tile holding a position and Euler
 * angles; directions become angles through EulerFacing and EulerFromMatrix. A finished shape may
 * be turned with RotateShape, is then centred and rounded by Normalise, and is last written out by
 * EncodeLevel. Tiles are treated as cubes with a half side of 0.9, which is where the spacing
 * limits come from.
 */
#include "Shape.h"

#include "levels/CameraReach.h"
#include "levels/LevelFormat.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace levelgen {

// Columns are the images of the tile's local axes, for a turn about z first, then x, then y.
// Angles (270, 0, 0) send local +Y, the picture side, to -z and local +Z, the picture's top, to
// +y: an upright tile.
glm::dmat3 MatrixFromEuler(const glm::dvec3& e) {
    const double cx = std::cos(Rad(e.x)), sx = std::sin(Rad(e.x));
    const double cy = std::cos(Rad(e.y)), sy = std::sin(Rad(e.y));
    const double cz = std::cos(Rad(e.z)), sz = std::sin(Rad(e.z));
    glm::dmat3 m;
    m[0][0] = cy * cz + sy * sx * sz;
    m[0][1] = cx * sz;
    m[0][2] = -sy * cz + cy * sx * sz;
    m[1][0] = -cy * sz + sy * sx * cz;
    m[1][1] = cx * cz;
    m[1][2] = sy * sz + cy * sx * cz;
    m[2][0] = sy * cx;
    m[2][1] = -sx;
    m[2][2] = cy * cx;
    return m;
}

// Inverse of MatrixFromEuler for a pure rotation. The x angle comes out between -90 and 90 before
// storing, so other angles may come back than went in, though they describe the same turn. The
// clamp keeps rounding noise out of asin's undefined range.
glm::dvec3 EulerFromMatrix(const glm::dmat3& m) {
    const double sa = std::clamp(-m[2][1], -1.0, 1.0);
    const double a = std::asin(sa);
    double b = 0.0, c = 0.0;
    if (std::cos(a) > 1e-6) {
        b = std::atan2(m[2][0], m[2][2]);
        c = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or 270 the y and z turns share one axis and only their combination is
        // known, so z stays 0 and y takes it all. Upright tiles land here.
        b = std::atan2(-m[0][2], m[0][0]);
    }
    return {levels::StoredAngle(Deg(a)), levels::StoredAngle(Deg(b)), levels::StoredAngle(Deg(c))};
}

// Local +Y becomes the normal and local +Z the part of upHint perpendicular to it, so the hint
// need not be exact. The normal must not be zero.
glm::dvec3 EulerFacing(const glm::dvec3& normal, const glm::dvec3& upHint) {
    const glm::dvec3 y = glm::normalize(normal);
    glm::dvec3 z = upHint - y * glm::dot(upHint, y);
    if (glm::length(z) < 1e-6) {
        // Facing straight up or down: picture top away from the default camera.
        const glm::dvec3 alt(0.0, 0.0, 1.0);
        z = alt - y * glm::dot(alt, y);
    }
    z = glm::normalize(z);
    // The order y, z keeps the axes right-handed; swapped, the matrix would be a mirror image that
    // no Euler angles can express.
    const glm::dvec3 x = glm::cross(y, z);
    const glm::dmat3 m(x, y, z);
    glm::dvec3 e = EulerFromMatrix(m);
    // Snap values that are a hair off whole tenths (numerical noise) so that upright
    // tiles come out as exactly 270.0.
    for (int k = 0; k < 3; ++k) e[k] = levels::StoredAngle(std::round(e[k] * 1000.0) / 1000.0);
    return e;
}

// Most tiles that fit side by side on a ring of radius r. Facing outward, they crowd at their
// inner faces, at radius r - 0.9, so neighbours are kept 1.85 apart there. For r = 5, s is 1.85 /
// 8.2 = 0.226 and 13 tiles fit. The early returns keep the divisor positive and asin's argument
// below 1.
int RingCapacity(double r) {
    if (r < 0.925) return 1;
    const double s = 1.85 / (2.0 * (r - 0.9));
    if (s >= 1.0) return 2;
    return std::max(2, static_cast<int>(std::floor(kPi / std::asin(s))));
}

// The spacing is a wish and the capacity a limit: r = 5 with spacing 2 asks for 16 tiles and gets
// 13.
int RingCount(double r, double spacing) {
    if (r < 0.5) return 1;
    const int wanted = static_cast<int>(std::lround(2.0 * kPi * r / spacing));
    return std::clamp(wanted, 1, RingCapacity(r));
}

void AddRing(Shape& s, double y, double r, int m, double phase, double elevation) {
    const double ce = std::cos(Rad(elevation)), se = std::sin(Rad(elevation));
    // A ring too small to go round becomes a single tile on the axis, ignoring r and phase. It
    // lies flat, facing up or down, when the surface is steeper than 60 degrees from upright, and
    // stands upright otherwise.
    if (m <= 1 || r < 0.5) {
        const glm::dvec3 n = elevation >= 0.0 ? glm::dvec3(0, 1, 0) : glm::dvec3(0, -1, 0);
        if (std::fabs(elevation) > 60.0) {
            s.Add({0.0, y, 0.0}, n);
        } else {
            s.AddEuler({0.0, y, 0.0}, {270.0, 0.0, 0.0});
        }
        return;
    }
    for (int j = 0; j < m; ++j) {
        const double a = phase + 360.0 * j / m;
        const glm::dvec3 dir = Heading(a);
        const glm::dvec3 pos = glm::dvec3(0.0, y, 0.0) + dir * r;
        const glm::dvec3 normal = dir * ce + glm::dvec3(0, 1, 0) * se;
        // Perpendicular to the normal at every elevation: straight up at 0, and pointing in toward
        // the axis at 90.
        const glm::dvec3 up = -dir * se + glm::dvec3(0, 1, 0) * ce;
        s.Add(pos, normal, up);
    }
}

void AddLine(Shape& s, const glm::dvec3& a, const glm::dvec3& b, int n, const glm::dvec3& normal,
             const glm::dvec3& up) {
    for (int i = 0; i < n; ++i) {
        // Both ends get a tile; a single tile goes to the middle, which also avoids dividing by
        // zero.
        const double t = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
        s.Add(a + (b - a) * t, normal, up);
    }
}

// Fills only the inside of the edge, so edges meeting at a corner do not each put a tile there. A
// length of 10 with spacing 2 gives 5 intervals and 4 tiles. The ends must differ, as the
// direction is divided by the length.
void AddEdge(Shape& s, const glm::dvec3& a, const glm::dvec3& b, double spacing, const glm::dvec3& outward) {
    const glm::dvec3 d = b - a;
    const double len = glm::length(d);
    const int intervals = std::max(1, static_cast<int>(std::lround(len / spacing)));
    const glm::dvec3 along = d / len;
    glm::dvec3 n = outward - along * glm::dot(outward, along);
    // If outward runs along the edge, any perpendicular will do; a vertical edge defeats this
    // cross product too and falls back to -z.
    if (glm::length(n) < 1e-6) n = glm::cross(along, glm::dvec3(0, 1, 0));
    if (glm::length(n) < 1e-6) n = glm::dvec3(0, 0, -1);
    n = glm::normalize(n);
    for (int i = 1; i < intervals; ++i) s.Add(a + d * (static_cast<double>(i) / intervals), n, along);
}

// Spins a profile of (radius, height) points round the vertical axis: choose stops along it, drop
// those that collide, then turn each into a ring. It needs at least two points, and no two
// neighbours may coincide.
void AddLathe(Shape& s, const std::vector<glm::dvec2>& profile, double spacing, double ringSpacing,
              bool alternatePhase) {
    struct Stop {
        glm::dvec2 P, Tangent;
    };
    std::vector<Stop> stops;
    // The profile splits at its sharp bends into smooth runs. Rings go evenly along each run,
    // keeping clear of a bend by as much as two cubes meeting at that angle need, so the
    // rings on both sides of a bend neither crowd nor cut into each other.
    std::vector<std::size_t> corners = {0};
    std::vector<double> gap = {0.0};
    for (std::size_t i = 1; i + 1 < profile.size(); ++i) {
        const glm::dvec2 in = glm::normalize(profile[i] - profile[i - 1]);
        const glm::dvec2 out = glm::normalize(profile[i + 1] - profile[i]);
        const double turn = std::acos(std::clamp(glm::dot(in, out), -1.0, 1.0));
        if (turn > Rad(25.0)) {
            corners.push_back(i);
            // A right-angle bend keeps rings 0.9 * (1 + 1) + 0.1 = 1.9 away on each side. The cap
            // at 150 degrees stops the tangent from growing without bound as the profile folds
            // back.
            gap.push_back(0.9 * (1.0 + std::tan(std::min(turn, Rad(150.0)) / 2.0)) + 0.1);
        }
    }
    corners.push_back(profile.size() - 1);
    gap.push_back(0.0);
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        const std::size_t from = corners[c], to = corners[c + 1];
        std::vector<double> cum = {0.0};
        for (std::size_t i = from + 1; i <= to; ++i)
            cum.push_back(cum.back() + glm::length(profile[i] - profile[i - 1]));
        const double begin = gap[c], end = cum.back() - gap[c + 1];
        // A run too short for the gaps at its two ends gets no rings.
        if (end < begin) continue;
        int n = static_cast<int>(std::lround((end - begin) / spacing));
        // Rounding may squeeze the rings; below 95% of the spacing one interval is given up.
        // Length 9 with spacing 2 rounds to 5 intervals of 1.8, so 4 of 2.25 are used.
        if (n > 0 && (end - begin) / n < 0.95 * spacing) --n;
        const bool lastRun = c + 2 == corners.size();
        for (int k = 0; k <= n; ++k) {
            if (k == n && n > 0 && lastRun) break;  // the profile's end is added below
            const double at = n == 0 ? (begin + end) / 2.0 : begin + (end - begin) * k / n;
            std::size_t seg = 1;
            while (seg + 1 < cum.size() && cum[seg] < at) ++seg;
            const glm::dvec2 a = profile[from + seg - 1], b = profile[from + seg];
            const double t = std::clamp((at - cum[seg - 1]) / std::max(1e-9, cum[seg] - cum[seg - 1]), 0.0, 1.0);
            stops.push_back({a + (b - a) * t, glm::normalize(b - a)});
        }
    }
    if (stops.empty() || glm::length(stops.back().P - profile.back()) > 1e-6) {
        stops.push_back({profile.back(), glm::normalize(profile.back() - profile[profile.size() - 2])});
    }
    // Neighbouring rings seen in the profile plane are two squares of the tile's size;
    // drop a ring whose square cuts into the one before (the profile's end wins).
    auto clash = [](const Stop& a, const Stop& b) {
        const glm::dvec2 axes[4] = {a.Tangent, {-a.Tangent.y, a.Tangent.x}, b.Tangent, {-b.Tangent.y, b.Tangent.x}};
        const glm::dvec2 d = b.P - a.P;
        if (glm::length(d) < 1.9) return true;
        for (const glm::dvec2& ax : axes) {
            const double ra =
                0.9 * (std::fabs(glm::dot(a.Tangent, ax)) + std::fabs(a.Tangent.y * ax.x - a.Tangent.x * ax.y));
            const double rb =
                0.9 * (std::fabs(glm::dot(b.Tangent, ax)) + std::fabs(b.Tangent.y * ax.x - b.Tangent.x * ax.y));
            if (std::fabs(glm::dot(d, ax)) >= ra + rb - 0.02) return false;
        }
        return true;
    };
    std::vector<Stop> kept;
    for (std::size_t k = 0; k < stops.size(); ++k) {
        if (!kept.empty() && clash(kept.back(), stops[k])) {
            // An ordinary ring gives way to the one before it. The last stop instead replaces that
            // ring, unless it is the only one kept; if it also cuts into the ring before that, it
            // is left out as well.
            if (k + 1 != stops.size() || kept.size() == 1) continue;
            kept.pop_back();
            if (!kept.empty() && clash(kept.back(), stops[k])) continue;
        }
        kept.push_back(stops[k]);
    }
    stops = kept;
    double lastAxisY = 1e30;
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const glm::dvec2 p = stops[k].P;
        // A vertical wall has tangent (0, 1), normal (1, 0) and elevation 0; a floor walked
        // outward has normal (0, -1) and elevation -90.
        const glm::dvec2 normal(stops[k].Tangent.y, -stops[k].Tangent.x);  // outward for a profile walked upward
        const double elevation = Deg(std::atan2(normal.y, normal.x));
        const int m = p.x < 1.6 ? 1 : RingCount(p.x, ringSpacing);
        if (m == 1) {
            // Near the axis a ring shrinks to one tile; keep those a tile apart.
            if (std::fabs(p.y - lastAxisY) < 2.0) continue;
            lastAxisY = p.y;
        }
        // Turns every other stop by half a tile step, 15 degrees for 12 tiles, so the tiles sit
        // staggered like bricks.
        const double phase = (alternatePhase && (k % 2 == 1) && m > 1) ? 180.0 / m : 0.0;
        AddRing(s, p.y, m == 1 ? 0.0 : p.x, m, phase, elevation);
    }
}

// The test gets cell units centred on the grid, with v upward: 4 columns give u = -1.5 to 1.5.
// Only the position is scaled by step. Any layer count other than 1 gives two layers, a step apart
// in z.
void AddRaster(Shape& s, int cols, int rows, double step, int layers,
               const std::function<bool(double u, double v)>& inside) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double u = c - (cols - 1) / 2.0;
            const double v = (rows - 1) / 2.0 - r;
            if (!inside(u, v)) continue;
            const glm::dvec3 pos(u * step, levels::kOrbitCentreY + v * step, 0.0);
            if (layers == 1) {
                s.AddFront(pos);
            } else {
                s.AddFront(pos + glm::dvec3(0.0, 0.0, -step / 2.0));
                s.AddBack(pos + glm::dvec3(0.0, 0.0, step / 2.0));
            }
        }
    }
}

// Right-handed turn about an axis of any nonzero length: 90 degrees about +y takes +x to -z.
glm::dmat3 AxisRotation(const glm::dvec3& axis, double deg) {
    const glm::dvec3 u = glm::normalize(axis);
    const double c = std::cos(Rad(deg)), s = std::sin(Rad(deg)), t = 1.0 - c;
    // Columns are the images of the x, y and z axes.
    return glm::dmat3(glm::dvec3(t * u.x * u.x + c, t * u.x * u.y + s * u.z, t * u.x * u.z - s * u.y),
                      glm::dvec3(t * u.x * u.y - s * u.z, t * u.y * u.y + c, t * u.y * u.z + s * u.x),
                      glm::dvec3(t * u.x * u.z + s * u.y, t * u.y * u.z - s * u.x, t * u.z * u.z + c));
}

// Turns about the origin, not the shape's own centre, so an off-centre shape also moves. The
// matrix must be a pure rotation, since Euler angles cannot hold scale or mirroring.
void RotateShape(Shape& s, const glm::dmat3& r) {
    for (GenTile& t : s.Tiles) {
        t.Pos = r * t.Pos;
        const glm::dmat3 m = r * MatrixFromEuler(t.Euler);
        glm::dvec3 e = EulerFromMatrix(m);
        for (int k = 0; k < 3; ++k) e[k] = levels::StoredAngle(std::round(e[k] * 1000.0) / 1000.0);
        t.Euler = e;
    }
}

void Normalise(Shape& s) {
    if (s.Tiles.empty() || s.Fixed) return;
    glm::dvec3 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (const GenTile& t : s.Tiles) {
        lo = glm::min(lo, t.Pos);
        hi = glm::max(hi, t.Pos);
    }
    const double height = hi.y - lo.y;
    // Centres the shape vertically on the orbit centre, but never lets the lowest tile centre go
    // below -1; a taller shape rests there and extends upward.
    const double bottom = std::max(-1.0, levels::kOrbitCentreY - height / 2.0);
    const glm::dvec3 shift(-(lo.x + hi.x) / 2.0, bottom - lo.y, -(lo.z + hi.z) / 2.0);
    for (GenTile& t : s.Tiles) {
        t.Pos += shift;
        for (int k = 0; k < 3; ++k) t.Pos[k] = std::round(t.Pos[k] * 100.0) / 100.0;
    }
}

std::string EncodeLevel(const Shape& s) {
    std::vector<levels::StoredTile> tiles;
    tiles.reserve(s.Tiles.size());
    for (const GenTile& t : s.Tiles)
        tiles.push_back(levels::NearestStoredTile(static_cast<int>(tiles.size()) + 1, t.Pos, t.Euler));
    return levels::LevelText(tiles);
}

}  // namespace levelgen
