// Round families: round towers, globes, domes, bowls, donuts, rings, wheels, crowns,
// spiky stars.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

// Only doubles can be passed, so formats must use %f forms, and callers join names on with +.
// Unused arguments default to 0 and are ignored.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Radius at which m upright tiles stand about `spacing` apart without touching.
double RingRadius(int m, double spacing) {
    // The chord between neighbours on a circle of radius R is 2 * R * sin(pi / m), solved here for
    // R. m must be at least 2, because sin(pi) would make the divisor almost zero.
    const double byChord = spacing / (2.0 * std::sin(kPi / m));
    // This bound matters for small rings, where tiles turn sharply against each other. With
    // spacing 2.3 and m = 8 the chord asks for 3.01 and this for 3.38; from m = 15 the chord is
    // the larger.
    const double byFit = 0.9 + 1.9 / (2.0 * std::sin(kPi / m));
    return std::max(byChord, byFit);
}

// Tries combinations of size, bond, top and pose, and adds a shape to out only once it is
// complete. The continue statements drop the local Shape, so a rejected combination leaves nothing
// behind.
void RoundTowers(Candidates& out) {
    const char* tops[] = {"flat", "battlements", "cone roof"};
    for (int m = 8; m <= 20; ++m) {
        for (int h = 2; h <= 9; ++h) {
            for (int brick = 0; brick < 2; ++brick) {
                for (int top = 0; top < 3; ++top) {
                    for (int lying = 0; lying < 2; ++lying) {
                        // Lying drums are made only with a flat top and at most 16 tiles round.
                        if (lying && (top != 0 || m > 16)) continue;
                        Shape s;
                        s.Family = lying ? "drum" : "round tower";
                        s.Variant = Fmt("%.0f round, %.0f high", m, h) + (brick ? ", brick bond, " : ", ") + tops[top];
                        const double r = RingRadius(m, 2.3);
                        const double dy = kStep;
                        // In brick bond the odd rows turn by half a tile: with m = 8 tiles stand
                        // 45 degrees apart and the shift is 22.5.
                        for (int l = 0; l < h; ++l) AddRing(s, l * dy, r, m, (brick && l % 2) ? 180.0 / m : 0.0);
                        const double yTop = h * dy;
                        // Battlements fill every second place, which closes evenly only when m is
                        // even. The phase carries on the bond as if this were row h.
                        if (top == 1 && m % 2 == 0) {
                            AddRing(s, yTop, r, m / 2, (brick && h % 2) ? 180.0 / m : 0.0);
                        } else if (top == 1) {
                            // Odd m has no battlement version, so the half-built tower is
                            // discarded here.
                            continue;
                        }
                        // The roof profile runs from just inside the wall, slightly above the last
                        // row, to a point on the axis 1.1 * r higher, so wider towers get taller
                        // roofs.
                        if (top == 2) AddLathe(s, {{r - 0.3, yTop + 0.2}, {0.0, yTop + 0.2 + r * 1.1}}, 2.3, 2.35);
                        // Turning comes last so that the whole drum, already complete, goes over
                        // as one piece.
                        if (lying) RotateShape(s, AxisRotation({0, 0, 1}, 90.0));
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

}  // namespace

// Sphere (or a band of latitudes of it) of radius R, rings about latSpacing apart.
void AddSphere(Shape& s, double R, double latSpacing, double ringSpacing, double fromDeg, double toDeg, bool poles) {
    // Half the circumference is split into whole steps, so the real spacing only comes near
    // latSpacing. R = 4 with 2.3 gives 5.46, rounded to 5 steps of 36 degrees, about 2.51 apart.
    // The minimum of 2 keeps one ring between the poles.
    const int nLat = std::max(2, static_cast<int>(std::lround(kPi * R / latSpacing)));
    for (int k = 0; k <= nLat; ++k) {
        const double theta = 180.0 * k / nLat;  // 0 at the bottom
        // The small tolerance keeps a ring that falls on a limit despite rounding. With an odd
        // nLat no ring lies at 90: five steps pass from 72 to 108.
        if (theta < fromDeg - 1e-6 || theta > toDeg + 1e-6) continue;
        if (!poles && (k == 0 || k == nLat)) continue;
        const double r = R * std::sin(Rad(theta));
        // The sphere rests on y = 0, with its centre at height R and its top at 2 * R. Callers
        // that need it centred on the origin must shift it.
        const double y = R - R * std::cos(Rad(theta));
        const int m = RingCount(r, ringSpacing);
        // Odd rings turn by half a tile, except where a single tile has no neighbour to stagger
        // against. The elevation goes from -90 at the bottom through 0 at the equator to 90 at the
        // top, so tiles face outwards.
        AddRing(s, y, r, m, (k % 2) && m > 1 ? 180.0 / m : 0.0, theta - 90.0);
    }
}

namespace {

void Globes(Candidates& out) {
    // The limit lies just above 9 so that the last radius, 9.0, is included; the loops below use
    // the same margin where they step by fractions.
    for (double R = 4.0; R <= 9.01; R += 0.25) {
        for (double lat : {2.3, 2.5}) {
            for (double ring : {2.3, 2.5}) {
                for (int poles = 0; poles < 2; ++poles) {
                    Shape s;
                    s.Family = "globe";
                    s.Variant = Fmt("radius %.2f, rings %.1f apart, tiles %.1f apart", R, lat, ring) +
                                (poles ? "" : ", open poles");
                    AddSphere(s, R, lat, ring, 0.0, 180.0, poles);
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

void DomesAndBowls(Candidates& out) {
    for (double R = 5.0; R <= 10.01; R += 0.25) {
        for (double lat : {2.3, 2.5}) {
            for (int drum = 0; drum <= 3; ++drum) {
                for (int bowl = 0; bowl < 2; ++bowl) {
                    Shape s;
                    s.Family = bowl ? "bowl" : "dome";
                    s.Variant = Fmt("radius %.2f, rings %.1f apart", R, lat) +
                                (drum ? Fmt(", %.0f-ring ", drum) + (bowl ? "foot" : "drum") : "");
                    if (bowl) {
                        // Latitudes 0 to 90 are the lower half, so the bowl has its lowest point
                        // at y = 0 and the foot goes to negative heights.
                        AddSphere(s, R, lat, 2.4, 0.0, 90.0, true);
                        // A foot: a small ring under the bowl.
                        for (int d = 1; d <= drum; ++d) {
                            const int m = 6;
                            // Six tiles stand 60 degrees apart, so a turn of 30 staggers the odd
                            // rings by half a tile.
                            AddRing(s, -kStep * d, RingRadius(m, 2.3), m, (d % 2) ? 30.0 : 0.0);
                        }
                    } else {
                        // The upper half of the sphere occupies heights R to 2 * R, which leaves
                        // the space below R for the drum.
                        AddSphere(s, R, lat, 2.4, 90.0, 180.0, true);
                        const int m = RingCount(R, 2.4);
                        // The drum has the full radius R and goes down from one kStep below the
                        // equator, with odd rings turned by half a tile.
                        for (int d = 1; d <= drum; ++d) AddRing(s, R - kStep * d, R, m, (d % 2) ? 180.0 / m : 0.0);
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Donuts: a tube of square section bent into a circle, either 3 x 3 tiles round (the
// middle left empty) or 2 x 2.
void Donuts(Candidates& out) {
    for (double R0 = 4.5; R0 <= 7.51; R0 += 0.25) {
        for (int thick = 0; thick < 2; ++thick) {
            for (int standing = 0; standing < 2; ++standing) {
                Shape s;
                s.Family = "donut";
                char buf[96];
                std::snprintf(buf, sizeof buf, "ring radius %.2f, %s tube%s", R0, thick ? "3 x 3" : "2 x 2",
                              standing ? ", standing" : "");
                s.Variant = buf;
                std::vector<glm::dvec2> section;  // (radial offset, height)
                if (thick) {
                    // Offsets -1 to 1 both ways, less the centre, give eight rings of tiles; the 2
                    // x 2 section gives four, at 1.1 either side of the tube's middle.
                    for (int i = -1; i <= 1; ++i)
                        for (int j = -1; j <= 1; ++j)
                            if (i != 0 || j != 0) section.push_back({kStep * i, kStep * j});
                } else {
                    for (int i : {-1, 1})
                        for (int j : {-1, 1}) section.push_back({1.1 * i, 1.1 * j});
                }
                int ring = 0;
                for (const glm::dvec2& c : section) {
                    // Each place in the section becomes its own ring with its own radius and tile
                    // count, so the inner side of the tube is not given the outer side's number of
                    // tiles.
                    const double r = R0 + c.x;
                    const int m = RingCount(r, 2.35);
                    // Section corners lie flat, so that neighbours in the section stay square to each other.
                    const double elevation = c.y > 0.1 ? 90.0 : (c.y < -0.1 ? -90.0 : (c.x < 0 ? 180.0 : 0.0));
                    // The counter turns every second ring by half a tile. In the 2 x 2 tube each
                    // ring is above or below the middle, so its tiles face up or down; only the 3
                    // x 3 tube has middle rings, facing out at 0 and into the hole at 180.
                    AddRing(s, c.y, r, m, (ring++ % 2) * 180.0 / m, elevation);
                }
                if (standing) RotateShape(s, AxisRotation({1, 0, 0}, 90.0));
                out.push_back(std::move(s));
            }
        }
    }
}

// A ring standing in the x-y plane, tiles turned along the circle, pictures to the front.
void AddStandingRing(Shape& s, double R, int m, double z, double phase, bool back) {
    for (int j = 0; j < m; ++j) {
        // The angle starts at the top and goes towards +x: 0 gives (0, 1, 0) and 90 gives (1, 0,
        // 0). A phase of 180 / m therefore puts a gap at the top.
        const double a = Rad(phase + 360.0 * j / m);
        const glm::dvec3 radial(std::sin(a), std::cos(a), 0.0);
        // The front of a standing shape is -z, so back layers face +z.
        s.Add(radial * R + glm::dvec3(0, 0, z), {0, 0, back ? 1.0 : -1.0}, radial);
    }
}

void Rings(Candidates& out) {
    // Concentric rings ("target"), single or double layer.
    for (double R = 6.0; R <= 10.5; R += 0.5) {
        for (int count = 1; count <= 4; ++count) {
            for (int layers = 1; layers <= 2; ++layers) {
                for (int centre = 0; centre < 2; ++centre) {
                    Shape s;
                    s.Family = "target";
                    s.Variant = Fmt("outer radius %.1f, %.0f rings, %.0f layers", R, count, layers) +
                                (centre ? ", bullseye" : "");
                    // Cleared when an inner ring would be too small; the whole target is then
                    // dropped after the loop, including rings already added.
                    bool ok = true;
                    for (int c = 0; c < count; ++c) {
                        const double r = R - 2.4 * c;
                        // For R = 6 the radii are 6, 3.6 and 1.2, so two rings are accepted and
                        // three are rejected. The limit also leaves the centre free for the
                        // bullseye.
                        if (r < 2.3) {
                            ok = false;
                            break;
                        }
                        // The count that fits at about 2.3 apart is capped by RingCapacity. For r
                        // = 6 the circumference gives 16.39, rounded to 16.
                        const int m = std::min(RingCapacity(r), static_cast<int>(std::lround(2 * kPi * r / 2.3)));
                        // Two layers sit at z = -1.1 and 1.1, the first facing front and the
                        // second back. Each ring is turned 7 degrees further than the one outside
                        // it.
                        for (int l = 0; l < layers; ++l)
                            AddStandingRing(s, r, m, layers == 1 ? 0.0 : (l ? 1.1 : -1.1), c * 7.0, l == 1);
                    }
                    if (!ok) continue;
                    if (centre) {
                        if (layers == 1) {
                            s.AddFront({0, 0, 0});
                        } else {
                            s.AddFront({0, 0, -1.1});
                            s.AddBack({0, 0, 1.1});
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
    // Armillary: three great circles at right angles, or meridian rings around the axis.
    for (double R = 6.0; R <= 10.0; R += 0.5) {
        for (int kind = 0; kind < 3; ++kind) {
            for (int core = 0; core < 2; ++core) {
                Shape s;
                s.Family = "armillary";
                const char* kinds[] = {"three rings at right angles", "three meridians", "four meridians"};
                s.Variant = Fmt("radius %.1f, ", R) + kinds[kind] + (core ? ", with a core" : "");
                const int m = std::min(RingCapacity(R), static_cast<int>(std::lround(2 * kPi * R / 2.35)));
                std::vector<Shape> rings;
                if (kind == 0) {
                    Shape a, b, c;
                    AddStandingRing(a, R, m, 0.0, 0.0, false);
                    AddStandingRing(b, R, m, 0.0, 180.0 / m, false);
                    RotateShape(b, AxisRotation({0, 1, 0}, 90.0));
                    // The third circle lies flat. The three have phases of nothing, half a tile
                    // and a quarter tile, so their tiles do not line up alike where the circles
                    // cross.
                    AddRing(c, 0.0, R, m, 90.0 / m);
                    rings = {a, b, c};
                } else {
                    const int n = kind == 1 ? 3 : 4;
                    for (int i = 0; i < n; ++i) {
                        Shape r;
                        AddStandingRing(r, R, m, 0.0, 180.0 / m * (i % 2), false);
                        // A full circle crosses the axis plane on both sides, so half a turn is
                        // enough to spread them: three rings stand at 0, 60 and 120 degrees, four
                        // at 0, 45, 90 and 135.
                        RotateShape(r, AxisRotation({0, 1, 0}, 180.0 * i / n));
                        rings.push_back(r);
                    }
                }
                for (const Shape& r : rings) {
                    // The copy is taken before this ring is added, so its tiles are tested only
                    // against earlier rings and not against their own neighbours.
                    const std::vector<GenTile> earlier = s.Tiles;
                    for (const GenTile& t : r.Tiles) {
                        bool clash = false;
                        // A tile is left out when its centre is closer than kStep to an earlier
                        // one. The first ring stays whole and later rings lose tiles at the
                        // crossings, so the order of rings decides which ones are broken.
                        for (const GenTile& u : earlier) clash = clash || glm::length(u.Pos - t.Pos) < kStep;
                        if (!clash) s.Tiles.push_back(t);
                    }
                }
                if (core) s.AddFront({0, 0, 0});
                out.push_back(std::move(s));
            }
        }
    }
    // Wheels: a rim, spokes and a hub, standing.
    for (double R = 6.5; R <= 10.5; R += 0.5) {
        for (int spokes : {4, 5, 6, 8}) {
            for (int layers = 1; layers <= 2; ++layers) {
                Shape s;
                s.Family = "wheel";
                s.Variant = Fmt("radius %.1f, %.0f spokes, %.0f layers", R, spokes, layers);
                const int m = std::min(RingCapacity(R), static_cast<int>(std::lround(2 * kPi * R / 2.3)));
                for (int l = 0; l < layers; ++l) {
                    const double z = layers == 1 ? 0.0 : (l ? 1.1 : -1.1);
                    AddStandingRing(s, R, m, z, 0.0, l == 1);
                    // This hub tile belongs to the front layer; the back layer's hub is added
                    // after its spokes.
                    if (l == 0 || layers == 1) s.Add({0, 0, z}, {0, 0, l ? 1.0 : -1.0});
                    for (int k = 0; k < spokes; ++k) {
                        // The rim has a tile at angle 0, so half a rim step points the first spoke
                        // at the gap beside it.
                        const double a = Rad(360.0 * k / spokes + 180.0 / m);
                        const glm::dvec3 radial(std::sin(a), std::cos(a), 0.0);
                        // Spoke tiles go inwards from one place inside the rim and stop before the
                        // hub. R = 6.5 gives one tile, at 4.2, since the next would be at 1.9.
                        for (double r = R - 2.3; r >= 2.0; r -= 2.3) {
                            s.Add(radial * r + glm::dvec3(0, 0, z), {0, 0, l ? 1.0 : -1.0}, radial);
                        }
                    }
                    if (layers == 2 && l == 1) s.AddBack({0, 0, z});
                }
                out.push_back(std::move(s));
            }
        }
    }
}

void Crowns(Candidates& out) {
    for (int m = 10; m <= 22; ++m) {
        for (int band = 1; band <= 3; ++band) {
            for (int every : {2, 3}) {
                for (int tall = 1; tall <= 3; ++tall) {
                    // Points must close evenly round the ring. With m = 10 a point every 2 works
                    // but every 3 does not, and m = 11 gives no crown at all.
                    if (m % every != 0) continue;
                    Shape s;
                    s.Family = "crown";
                    s.Variant =
                        Fmt("%.0f round, band %.0f, a point every %.0f, points %.0f high", m, band, every, tall);
                    const double r = RingRadius(m, 2.3);
                    for (int l = 0; l < band; ++l) AddRing(s, l * kStep, r, m);
                    for (int l = 0; l < tall; ++l) {
                        Shape spikes;
                        AddRing(spikes, (band + l) * kStep, r, m);
                        // Builds a full ring aside and copies every few tiles from it, so the
                        // points line up with the band below. This relies on AddRing appending m
                        // tiles in order round the circle.
                        for (int j = 0; j < m; j += every) s.Tiles.push_back(spikes.Tiles[static_cast<std::size_t>(j)]);
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// A small ball with spikes along the axes and the diagonals.
void Starbursts(Candidates& out) {
    // The golden ratio: the points (0, ±1, ±g) and their rotations through the three axes are the
    // 12 corners of an icosahedron, which spreads the spikes evenly.
    const double g = (1.0 + std::sqrt(5.0)) / 2.0;
    const std::vector<glm::dvec3> axes6 = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<glm::dvec3> ico;
    for (int a : {-1, 1}) {
        for (int b : {-1, 1}) {
            ico.push_back(glm::normalize(glm::dvec3(0, a, b * g)));
            ico.push_back(glm::normalize(glm::dvec3(a, b * g, 0)));
            ico.push_back(glm::normalize(glm::dvec3(b * g, 0, a)));
        }
    }
    std::vector<glm::dvec3> cube8;
    for (int a : {-1, 1})
        for (int b : {-1, 1})
            for (int c : {-1, 1}) cube8.push_back(glm::normalize(glm::dvec3(a, b, c)));
    struct Set {
        const char* Name;
        std::vector<glm::dvec3> Dirs;
    };
    std::vector<Set> sets = {{"6 spikes", axes6}, {"12 spikes", ico}, {"8 spikes", cube8}};
    std::vector<glm::dvec3> both = axes6;
    both.insert(both.end(), cube8.begin(), cube8.end());
    sets.push_back({"14 spikes", both});
    for (const Set& set : sets) {
        for (double core : {4.4, 5.0, 5.6}) {
            for (int len = 1; len <= 3; ++len) {
                Shape s;
                s.Family = "starburst";
                s.Variant = Fmt("core %.1f, spikes %.0f long, ", core, len) + set.Name;
                AddSphere(s, core, 2.3, 2.4, 0.0, 180.0, true);
                // AddSphere rests the ball on y = 0, while the spikes start from the origin. This
                // shift moves every tile in s, so it must come before the spikes are added.
                for (GenTile& t : s.Tiles) t.Pos.y -= core;
                for (const glm::dvec3& d : set.Dirs) {
                    glm::dvec3 side = glm::cross(d, glm::dvec3(0, 1, 0));
                    // A vertical spike is parallel to the up vector, so the cross product is zero
                    // and cannot be normalised; the x axis is used as its side direction.
                    if (glm::length(side) < 1e-6) side = glm::dvec3(1, 0, 0);
                    // The first tile stands 2.25 beyond the ball's radius: with core 4.4 the
                    // places are 6.65, 8.9 and 11.15.
                    for (int i = 1; i <= len; ++i) s.Add(d * (core + 2.25 * i), glm::normalize(side), d);
                }
                out.push_back(std::move(s));
            }
        }
    }
}

}  // namespace

// Each call appends to out without clearing it, so this order is the order of the round families
// among the candidates.
void AddRoundFamilies(Candidates& out) {
    RoundTowers(out);
    Globes(out);
    DomesAndBowls(out);
    Donuts(out);
    Rings(out);
    Crowns(out);
    Starbursts(out);
}

}  // namespace levelgen
