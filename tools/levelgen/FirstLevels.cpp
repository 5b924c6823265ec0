// The opening level of each table. Their first three records are the ones players of
// the game have always seen first, so the rest of each shape is built around them.
#include "Shape.h"

namespace levelgen {

// Two wheels of 20 tiles (radius 7.36, a tile every 18 degrees) on an axle, with a
// vertical spoke above and below each hub: 51 tiles.
Shape FirstLevelEasy() {
    Shape s;
    s.Family = "wheels";
    s.Variant = "two wheels on an axle";
    s.Fixed = true;
    const double radius = 7.36;
    auto rim = [&](double x, double thetaDeg, double zSign) {
        return glm::dvec3(x, radius - radius * std::cos(Rad(thetaDeg)), zSign * radius * std::sin(Rad(thetaDeg)));
    };
    s.AddEuler({6.0, 0.0, 0.0}, {270.0, 90.0, 0.0});
    s.AddEuler({6.0, 14.72, 0.0}, {270.0, 90.0, 0.0});
    s.AddEuler({6.0, 0.36, 2.27}, {342.0, 0.0, 90.0});
    for (int k = 2; k < 20; ++k) {
        if (k == 10) continue;  // the top, already placed
        const double theta = 18.0 * k;
        s.AddEuler(rim(6.0, theta, 1.0), {360.0 - theta, 0.0, 90.0});
    }
    // The far wheel is the near one turned half round the vertical axis.
    for (int k = 0; k < 20; ++k) {
        const double theta = 18.0 * k;
        s.AddEuler(rim(-6.0, theta, -1.0), {k == 0 ? 0.0 : 360.0 - theta, 180.0, 90.0});
    }
    for (int i = -3; i <= 3; ++i) s.AddFront({2.0 * i, radius, 0.0});
    for (double x : {6.0, -6.0}) {
        const double yaw = x > 0.0 ? 90.0 : 270.0;
        s.AddEuler({x, radius / 2.0, 0.0}, {270.0, yaw, 0.0});
        s.AddEuler({x, radius * 1.5, 0.0}, {270.0, yaw, 0.0});
    }
    for (GenTile& t : s.Tiles) {
        for (int k = 0; k < 3; ++k) t.Pos[k] = std::round(t.Pos[k] * 100.0) / 100.0;
    }
    return s;
}

// A spindle: four meridians of an ellipse (half height 8, half width 5) between a bottom
// and a top tile, with three tiles on the axis inside: 33 tiles.
Shape FirstLevelChallengeA() {
    Shape s;
    s.Family = "spindle";
    s.Variant = "four meridians and an axis";
    s.Fixed = true;
    s.AddEuler({0.0, 0.0, 0.0}, {270.0, 0.0, 0.0});
    s.AddEuler({0.0, 16.0, 0.0}, {270.0, 0.0, 0.0});
    s.AddEuler({0.0, 8.0, 5.0}, {270.0, 180.0, 0.0});
    // Arc length along the half ellipse, sampled finely, to space the tiles evenly.
    const int samples = 4000;
    std::vector<double> arc(samples + 1, 0.0);
    auto point = [](double t) { return glm::dvec2(5.0 * std::sin(t), 8.0 - 8.0 * std::cos(t)); };
    for (int i = 1; i <= samples; ++i) {
        arc[i] = arc[i - 1] + glm::length(point(kPi * i / samples) - point(kPi * (i - 1) / samples));
    }
    auto paramAt = [&](double length) {
        int i = 0;
        while (i < samples && arc[i + 1] < length) ++i;
        return kPi * i / samples;
    };
    for (double heading : {180.0, 270.0, 0.0, 90.0}) {
        const glm::dvec3 dir = Heading(heading);
        for (int k = 1; k <= 7; ++k) {
            if (heading == 180.0 && k == 4) continue;  // the equator tile placed third
            const double t = paramAt(arc[samples] * k / 8.0);
            const glm::dvec2 p = point(t);
            const glm::dvec2 n = glm::normalize(glm::dvec2(std::sin(t) / 5.0, -std::cos(t) / 8.0));
            const glm::dvec3 normal = dir * n.x + glm::dvec3(0.0, n.y, 0.0);
            const glm::dvec3 up = -dir * n.y + glm::dvec3(0.0, n.x, 0.0);
            s.Add(glm::dvec3(0.0, p.y, 0.0) + dir * p.x, normal, up);
        }
    }
    for (double y : {4.0, 8.0, 12.0}) s.AddFront({0.0, y, 0.0});
    for (GenTile& t : s.Tiles) {
        for (int k = 0; k < 3; ++k) t.Pos[k] = std::round(t.Pos[k] * 100.0) / 100.0;
    }
    return s;
}

// A bowl: the lower half of a sphere of radius 8 around (0, 8, 0), rings every 18 degrees
// from the bottom tile up to the rim: 1 + 4 + 12 + 15 + 18 + 19 = 69 tiles.
Shape FirstLevelChallengeB() {
    Shape s;
    s.Family = "bowl";
    s.Variant = "hemisphere of radius 8";
    s.Fixed = true;
    const double radius = 8.0;
    const int counts[] = {1, 4, 12, 15, 18, 19};
    for (int ring = 0; ring < 6; ++ring) {
        const double phi = 18.0 * ring;
        const double r = radius * std::sin(Rad(phi));
        const double y = radius - radius * std::cos(Rad(phi));
        const int m = counts[ring];
        const double start = (ring % 2 == 0 && ring > 0) ? -45.0 - 180.0 / m : -45.0;
        for (int j = 0; j < m; ++j) {
            // Azimuth measured from +z toward +x; each tile turned to look back at the axis.
            const double az = start - 360.0 * j / m;
            glm::dvec3 pos(r * std::sin(Rad(az)), y, r * std::cos(Rad(az)));
            for (int k = 0; k < 3; ++k) pos[k] = std::round(pos[k] * 100.0) / 100.0;
            s.AddEuler(pos, {270.0 + phi, az + 180.0, 0.0});
        }
    }
    for (GenTile& t : s.Tiles) {
        t.Euler.y = std::fmod(t.Euler.y + 720.0, 360.0);
        t.Euler.x = std::fmod(t.Euler.x, 360.0);
    }
    return s;
}

}  // namespace levelgen
