// Flat emblems: pictures rastered onto a grid of tiles in the x-y plane, one or two layers
// thick, or their outline drawn a few tiles deep.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

// Turns yes/no picture tests into tile shapes. Each table entry pairs a name and a height ratio
// with a function that says whether a point lies in the picture. AddFlatFamilies walks the table,
// asks that function about the centre of each grid cell, stacks tiles where the answer is yes and
// appends one shape per combination of size, spacing, sampling shift and thickness. The tests keep
// no state beyond polygons built on first use, so they may be called in any order.
struct Emblem {
    const char* Name;
    double Aspect;                       // height / width
    bool (*Inside)(double x, double y);  // x in -1..1, y in -aspect..aspect
};

// Even-odd rule: each edge crossed to the right of the point flips the answer. Comparing with > at
// both ends counts a shared vertex once and skips horizontal edges, so the division never sees
// zero. An empty polygon gives false.
bool InPolygon(double x, double y, const std::vector<glm::dvec2>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::dvec2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Alternates tips at radius 1 with notches at inner, so points = 5 gives ten vertices 36 degrees
// apart. With rotDeg 0 the first tip points straight up.
std::vector<glm::dvec2> StarPolygon(int points, double inner, double rotDeg) {
    std::vector<glm::dvec2> p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = Rad(rotDeg + 90.0 + 180.0 * i / points);
        const double r = i % 2 == 0 ? 1.0 : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Clamping t keeps the nearest point between the ends, which gives the strokes round caps. a and b
// must differ, or the division is 0/0.
double SegDist(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 d = b - a;
    const double t = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0, 1.0);
    return glm::length(p - (a + d * t));
}

// Sextic heart curve, scaled and shifted to fit the grid. On the axis x = 0 it runs from the point
// at y = -0.92 up to the notch at y = 0.68.
bool Heart(double x, double y) {
    const double X = x * 1.2, Y = y * 1.25 + 0.15;
    const double q = X * X + Y * Y - 1.0;
    return q * q * q - X * X * Y * Y * Y <= 0.0;
}
bool Star5(double x, double y) {
    static const auto poly = StarPolygon(5, 0.45, 0.0);
    // Adding 0.1 to y lowers the star: its tip reaches 0.9 and its feet about -0.91, which centres
    // it in the grid.
    return InPolygon(x, y + 0.1, poly);
}
bool Star6(double x, double y) {
    // 0.58 is close to 1/sqrt(3), the notch radius at which the edges line up as two overlapping
    // triangles.
    static const auto poly = StarPolygon(6, 0.58, 0.0);
    return InPolygon(x, y, poly);
}
bool Star4(double x, double y) {
    static const auto poly = StarPolygon(4, 0.38, 0.0);
    return InPolygon(x, y, poly);
}
// The horizontal arm has no limit in x; the grid's own edge ends it.
bool GreekCross(double x, double y) { return (std::fabs(x) < 0.34 && std::fabs(y) < 1.0) || (std::fabs(y) < 0.34); }
bool LatinCross(double x, double y) {
    return (std::fabs(x) < 0.22 && std::fabs(y) < 1.3) || (std::fabs(y - 0.45) < 0.22 && std::fabs(x) < 0.75);
}
// Unit disc minus a disc of radius about 0.85 centred up and to the right, so the horns point that
// way.
bool Moon(double x, double y) { return x * x + y * y <= 1.0 && (x - 0.45) * (x - 0.45) + (y - 0.2) * (y - 0.2) > 0.72; }
// Shaft and head overlap between x = 0.15 and 0.25, so no gap can open between them.
bool Arrow(double x, double y) {
    return (std::fabs(y) < 0.24 && x > -1.0 && x < 0.25) || (x >= 0.15 && x <= 1.0 && std::fabs(y) < (1.0 - x) * 0.75);
}
bool Smiley(double x, double y) {
    const double r = std::sqrt(x * x + y * y);
    if (r > 0.78 && r <= 1.0) return true;
    if (std::fabs(x) > 0.2 && std::fabs(x) < 0.5 && y > 0.15 && y < 0.5) return true;  // eyes
    return r > 0.35 && r < 0.6 && y < -0.15;                                           // smile
}
// Taking |x| mirrors one pair of wing ellipses onto the other side.
bool Butterfly(double x, double y) {
    const double ax = std::fabs(x);
    const auto ell = [](double px, double py, double cx, double cy, double rx, double ry) {
        return (px - cx) * (px - cx) / (rx * rx) + (py - cy) * (py - cy) / (ry * ry) <= 1.0;
    };
    return (ax < 0.12 && std::fabs(y) < 0.75) || ell(ax, y, 0.5, 0.3, 0.45, 0.42) || ell(ax, y, 0.42, -0.4, 0.33, 0.32);
}
bool Rhombus(double x, double y) { return std::fabs(x) + std::fabs(y) / 1.3 <= 1.0; }
// Four discs of radius about 0.45, plus a stem that leans from x = 0 at y = -1.3 to about 0.1 at y
// = -0.6.
bool Clover(double x, double y) {
    const auto c = [&](double cx, double cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 0.2; };
    return c(0, 0.5) || c(-0.45, 0.0) || c(0.45, 0.0) || c(0, -0.45) ||
           (std::fabs(x - 0.15 * (y + 1.3)) < 0.12 && y < -0.6);
}
// |cos(2.5a)| peaks every 72 degrees, giving five petals whose edge swings between radius 0.55 and
// 1.
bool Flower(double x, double y) {
    const double r = std::sqrt(x * x + y * y);
    const double a = std::atan2(y, x);
    return r < 0.32 || r < 0.55 + 0.45 * std::fabs(std::cos(2.5 * a));
}
bool Snowflake(double x, double y) {
    const glm::dvec2 p(x, y);
    for (int k = 0; k < 6; ++k) {
        const double a = Rad(90.0 + 60.0 * k);
        const glm::dvec2 d(std::cos(a), std::sin(a));
        if (SegDist(p, {0, 0}, d) < 0.13) return true;
        // Side twigs leave each arm at 0.55 of its length, 50 degrees to either side.
        const glm::dvec2 m = d * 0.55;
        for (double side : {-1.0, 1.0}) {
            const double b = a + side * Rad(50.0);
            if (SegDist(p, m, m + glm::dvec2(std::cos(b), std::sin(b)) * 0.32) < 0.11) return true;
        }
    }
    return false;
}
bool Gear(double x, double y) {
    const double r = std::sqrt(x * x + y * y);
    const double a = std::atan2(y, x);
    if (r < 0.3) return false;
    if (r < 0.75) return true;
    // Eight teeth, one every 45 degrees, each about 20 degrees wide; raising 0.2 narrows them.
    return r <= 1.0 && std::cos(8.0 * a) > 0.2;
}
bool Coin(double x, double y) { return x * x + y * y <= 1.0; }
bool HouseSign(double x, double y) {
    return (std::fabs(x) < 0.7 && y > -1.0 && y < 0.1 && !(std::fabs(x) < 0.2 && y < -0.45)) ||
           (y >= 0.1 && std::fabs(x) < (1.0 - (y - 0.1) / 0.9) * 0.95 && y < 1.0);
}
// The tail starts at x = 0.45, inside the body, which ends near 0.59, so the two stay joined. The
// eye is a hole that shows only if a tile centre lands in it.
bool Fish(double x, double y) {
    const bool body = (x + 0.15) * (x + 0.15) / 0.55 + y * y / 0.28 <= 1.0;
    const bool tail = x > 0.45 && x < 1.0 && std::fabs(y) < (x - 0.45) * 1.1;
    const bool eye = (x + 0.5) * (x + 0.5) + (y - 0.12) * (y - 0.12) < 0.012;
    return (body || tail) && !eye;
}
bool CatFace(double x, double y) {
    const bool head = x * x + (y + 0.1) * (y + 0.1) <= 0.72;
    // Each ear is a triangle about |x| = 0.55, narrowing from a half-width of 0.315 at y = 0.3 to
    // nothing at y = 1.
    const bool ear = y > 0.3 && y < 1.0 && std::fabs(std::fabs(x) - 0.55) < (1.0 - y) * 0.45;
    const bool eye = std::fabs(std::fabs(x) - 0.35) < 0.12 && std::fabs(y - 0.02) < 0.12;
    return (head || ear) && !eye;
}
bool Drop(double x, double y) {
    if (y < 0.0) return x * x + (y + 0.35) * (y + 0.35) <= 0.42;
    return std::fabs(x) < 0.65 * (1.0 - y / 1.1) && y < 1.1;
}
bool Bolt(double x, double y) {
    static const std::vector<glm::dvec2> poly = {{-0.1, 1.3},  {0.55, 1.3},    {0.2, 0.25},  {0.6, 0.25},
                                                 {-0.3, -1.3}, {-0.05, -0.15}, {-0.5, -0.15}};
    return InPolygon(x, y, poly);
}
bool Note(double x, double y) {
    const bool head = (x + 0.35) * (x + 0.35) / 0.2 + (y + 0.75) * (y + 0.75) / 0.11 <= 1.0;
    const bool stem = std::fabs(x - 0.05) < 0.12 && y > -0.8 && y < 1.0;
    const bool flag = x > 0.05 && x < 0.7 && y > 0.45 - (x - 0.05) * 0.6 && y < 1.0 - (x - 0.05) * 0.6;
    return head || stem || flag;
}
bool Spade(double x, double y) {
    // The negative factor turns the heart upside down, putting its point near y = 0.75 and its
    // notch near -0.71. The stem begins at -0.55, above the notch, so it meets the leaf.
    const bool top = Heart(x, -y * 1.1 - 0.1);
    const bool stem = std::fabs(x) < (0.12 + (-0.6 - y) * 0.5) && y < -0.55 && y > -1.1;
    return top || stem;
}
bool Anchor(double x, double y) {
    const double r = std::sqrt(x * x + (y - 0.1) * (y - 0.1));
    const bool shank = std::fabs(x) < 0.12 && y > -1.0 && y < 0.9;
    const bool ring = std::fabs(std::sqrt(x * x + (y - 1.05) * (y - 1.05)) - 0.2) < 0.1;
    const bool bar = std::fabs(y - 0.6) < 0.1 && std::fabs(x) < 0.5;
    // Arms are the lower part of a circle of radius 0.95 about (0, 0.1); the cut at y = -0.2
    // leaves the upper part away.
    const bool arms = y < -0.2 && std::fabs(r - 0.95) < 0.12;
    return shank || ring || bar || arms;
}

// Aspect has to suit the extent of its function, because anything beyond the grid is cut off.
// Table order is also output order.
const Emblem kEmblems[] = {
    {"heart", 0.95, Heart},
    {"star", 1.0, Star5},
    {"hexagram", 1.0, Star6},
    {"compass star", 1.0, Star4},
    {"cross", 1.0, GreekCross},
    {"latin cross", 1.3, LatinCross},
    {"crescent moon", 1.0, Moon},
    {"arrow", 0.75, Arrow},
    {"smiley", 1.0, Smiley},
    {"butterfly", 0.85, Butterfly},
    {"diamond", 1.3, Rhombus},
    {"clover", 1.3, Clover},
    {"flower", 1.0, Flower},
    {"snowflake", 1.0, Snowflake},
    {"gear", 1.0, Gear},
    {"coin", 1.0, Coin},
    {"house sign", 1.0, HouseSign},
    {"fish", 0.6, Fish},
    {"cat face", 1.0, CatFace},
    {"drop", 1.15, Drop},
    {"lightning", 1.3, Bolt},
    {"music note", 1.0, Note},
    {"spade", 1.1, Spade},
    {"anchor", 1.2, Anchor},
};

}  // namespace

void AddFlatFamilies(Candidates& out) {
    for (const Emblem& e : kEmblems) {
        for (int n = 6; n <= 12; ++n) {
            const int rows = static_cast<int>(std::lround(n * e.Aspect));
            // Keeps pictures 4 to 10 rows high. At aspect 1.3, 8 across gives 10 rows and stays,
            // while 9 across gives 12 and is dropped.
            if (rows > 10 || rows < 4) continue;
            for (double step : {2.1, 2.25}) {
                for (int phase = 0; phase < 2; ++phase) {
                    for (int style = 0; style < 6; ++style) {
                        // 0: one layer, 1: two layers, 2..5: the outline two to five deep
                        const char* styles[] = {"one layer",          "two layers",        "outline two deep",
                                                "outline three deep", "outline four deep", "outline five deep"};
                        Shape s;
                        s.Family = e.Name;
                        char buf[128];
                        std::snprintf(buf, sizeof buf, "%d across, %s, step %.2f%s", n, styles[style], step,
                                      phase ? ", shifted" : "");
                        s.Variant = buf;
                        const double half = n / 2.0;
                        // Cells off the grid count as outside, so picture cells on the border
                        // always belong to the outline.
                        auto inside = [&](int c, int r) {
                            if (c < 0 || r < 0 || c >= n || r >= rows) return false;
                            // The phase moves only the sampling point, by a quarter cell, not the
                            // tiles. For n = 8, column 0 samples x = -0.875, or -0.8125 when
                            // shifted.
                            const double u = c - (n - 1) / 2.0 + (phase ? 0.25 : 0.0);
                            const double v = (rows - 1) / 2.0 - r + (phase ? 0.25 : 0.0);
                            // Both axes are divided by half the width, so the picture is not
                            // stretched.
                            return e.Inside(u / half, v / half);
                        };
                        // Styles 0 and 1 give depths 1 and 2; from 2 on, the style number is
                        // itself the depth.
                        const int depth = style <= 1 ? style + 1 : style;
                        for (int r = 0; r < rows; ++r) {
                            for (int c = 0; c < n; ++c) {
                                if (!inside(c, r)) continue;
                                // Only the four side neighbours decide; a cell touching the
                                // outside just at a corner is left out of the outline.
                                if (style >= 2 && inside(c - 1, r) && inside(c + 1, r) && inside(c, r - 1) &&
                                    inside(c, r + 1))
                                    continue;
                                // Row 0 is the top row, hence r is subtracted for y; the grid is
                                // centred on the origin.
                                const glm::dvec3 p((c - (n - 1) / 2.0) * step, ((rows - 1) / 2.0 - r) * step, 0.0);
                                s.AddStack(p, depth);
                            }
                        }
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

}  // namespace levelgen
