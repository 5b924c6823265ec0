// Buildings and structures: houses, castles, temples, bridges, arches, pagodas,
// windmills, rockets, trees.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

// Sits in the unnamed namespace, so it doesn't clash at link time with the helper of the same name
// in FamiliesBlocks.cpp. Integers passed in become doubles, which is why the formats use %.0f.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

double RingRadius(int m, double spacing) {
    // The first term is the radius at which m points on a circle are spacing apart. The second
    // keeps points 0.9 further in at least 1.9 apart, which decides for small rings. For m = 6 and
    // spacing 2.3 the terms are 2.3 and 2.8, so 2.8 wins; for m = 16 they are about 5.9 and 5.8.
    return std::max(spacing / (2.0 * std::sin(kPi / m)), 0.9 + 1.9 / (2.0 * std::sin(kPi / m)));
}

// Walls of a w x d rectangle (cells along x and z), h layers, no roof or floor.
void AddWalls(Shape& s, int w, int d, int h, double step, double y0 = 0.0, bool door = false) {
    for (int l = 0; l < h; ++l) {
        for (int k = 0; k < d; ++k) {
            for (int i = 0; i < w; ++i) {
                if (i != 0 && i != w - 1 && k != 0 && k != d - 1) continue;
                // The door takes the middle of the front wall's two lowest layers: one column when
                // w is odd, two when it is even, since their offsets of 0.5 are both below 0.6.
                if (door && k == 0 && l < 2 && std::abs(i - (w - 1) / 2.0) < 0.6) continue;
                // The z walls are tested first, so a corner tile faces front or back and belongs
                // to just one wall.
                glm::dvec3 n = k == 0 ? glm::dvec3(0, 0, -1)
                                      : (k == d - 1 ? glm::dvec3(0, 0, 1) : glm::dvec3(i == 0 ? -1 : 1, 0, 0));
                s.Add({(i - (w - 1) / 2.0) * step, y0 + l * step, (k - (d - 1) / 2.0) * step}, n);
            }
        }
    }
}

// Stacks walls, two sloping roof sides, gable fillings and perhaps a chimney. The ridge runs along
// x, so the roof slopes toward the front and back and the gables close the two x ends.
void Houses(Candidates& out) {
    for (int w = 4; w <= 8; ++w) {
        for (int d = 3; d <= 6; ++d) {
            for (int h = 2; h <= 4; ++h) {
                for (double pitch : {35.0, 45.0}) {
                    for (int chimney = 0; chimney < 2; ++chimney) {
                        Shape s;
                        s.Family = "house";
                        s.Variant = Fmt("%.0f x %.0f, walls %.0f high, roof %.0f degrees", w, d, h, pitch) +
                                    (chimney ? ", chimney" : "");
                        const double step = kStep;
                        AddWalls(s, w, d, h, step, 0.0, true);
                        const double halfD = (d - 1) / 2.0 * step + 1.1;  // eaves overhang the walls
                        const double top = (h - 1) * step + 1.4;
                        // Length of the slope from eaves to ridge, which sets how many roof rows
                        // fit. A length of 6 gives 6 / 2.3 = 2.6, rounded to 3 rows.
                        const double along = halfD / std::cos(Rad(pitch));
                        const int rows = std::max(1, static_cast<int>(std::lround(along / 2.3)));
                        const double ridge = top + halfD * std::tan(Rad(pitch));
                        for (int side : {-1, 1}) {
                            const glm::dvec3 n =
                                glm::normalize(glm::dvec3(0, std::cos(Rad(pitch)), side * std::sin(Rad(pitch))));
                            // Points up the slope toward the ridge. It is at right angles to n,
                            // since the products cos * sin and -sin * cos cancel.
                            const glm::dvec3 up(0, std::sin(Rad(pitch)), -side * std::cos(Rad(pitch)));
                            for (int r = 0; r < rows; ++r) {
                                // Rows sit at the middle of equal strips, at 1/6, 1/2 and 5/6 for
                                // three rows. None lands on the ridge itself, where the two sides
                                // would overlap.
                                const double t = (r + 0.5) / rows;
                                const double z = side * halfD * (1.0 - t);
                                const double y = top + (ridge - top) * t;
                                for (int i = 0; i < w; ++i) s.Add({(i - (w - 1) / 2.0) * step, y, z}, n, up);
                            }
                        }
                        // Gable ends: the triangles above the end walls, filled up to a tile below the roof.
                        for (int l = 1;; ++l) {
                            const double y = (h - 1) * step + l * step;
                            // The loop's only exit: y grows with each layer until it passes the
                            // ridge.
                            if (y > ridge) break;
                            // The range is wider than needed; the test on z below cuts it down to
                            // the depth of the walls.
                            for (int i = -d; i <= d; ++i) {
                                const double z = i * step;
                                const double roofY = top + (halfD - std::fabs(z)) * std::tan(Rad(pitch));
                                // Multiplying the vertical gap by the cosine gives the distance at
                                // right angles to the roof. At 45 degrees a gap of 2.5 is only
                                // about 1.8 and is skipped, while 3.0 gives about 2.1 and stays.
                                if ((roofY - y) * std::cos(Rad(pitch)) < 2.0 || std::fabs(z) > halfD - 1.1) continue;
                                s.Add({-(w - 1) / 2.0 * step, y, z}, {-1, 0, 0});
                                s.Add({(w - 1) / 2.0 * step, y, z}, {1, 0, 0});
                            }
                        }
                        if (chimney) {
                            // One step in from the end wall, so the chimney rises from the ridge
                            // and not from the gable.
                            const double x = (w - 1) / 2.0 * step - step;
                            for (int l = 0; l < 2; ++l) s.AddFront({x, ridge + 0.2 + l * kStep, 0.0});
                        }
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

// Places four round towers at the corners of a square, joins them with walls, and may add a square
// keep in the middle. Sizes that leave too little room between the towers are dropped.
void Castles(Candidates& out) {
    for (int m : {6, 7, 8}) {
        // The limit of 8.51 keeps the last size, 8.5, inside the loop.
        for (double half = 6.0; half <= 8.51; half += 0.5) {
            for (int hw = 2; hw <= 4; ++hw) {
                for (int extra = 1; extra <= 3; ++extra) {
                    for (int keep = 0; keep < 2; ++keep) {
                        Shape s;
                        s.Family = "castle";
                        s.Variant = Fmt("%.0f-round towers, %.1f across, walls %.0f high, towers %.0f higher", m,
                                        half * 2, hw, extra) +
                                    (keep ? ", keep" : "");
                        const double r = RingRadius(m, 2.3);
                        const double dy = kStep;
                        for (int cx : {-1, 1}) {
                            for (int cz : {-1, 1}) {
                                Shape tower;
                                // Odd layers turn by half a tile, 30 degrees for m = 6, so joints
                                // don't line up from layer to layer.
                                for (int l = 0; l < hw + extra; ++l) AddRing(tower, l * dy, r, m, (l % 2) * 180.0 / m);
                                for (GenTile& t : tower.Tiles) {
                                    // The rings are built around the origin, so a separate shape
                                    // is used and only its tiles are moved to the corner.
                                    t.Pos += glm::dvec3(cx * half, 0, cz * half);
                                    s.Tiles.push_back(t);
                                }
                            }
                        }
                        // Curtain walls between the towers, battlements on top.
                        const double from = -half + r + 2.3, to = half - r - 2.3;
                        // Drops the whole shape, towers included, since nothing has been pushed
                        // yet. For m = 6 the radius is 2.8: half = 6 leaves a run of 1.8 and is
                        // dropped, half = 6.5 leaves 2.8 and passes.
                        if (to - from < 2.0) continue;
                        // As many tiles as fit at kStep or more apart; the formula for u then
                        // spreads them evenly from end to end.
                        const int n = static_cast<int>(std::floor((to - from) / kStep)) + 1;
                        for (int l = 0; l <= hw; ++l) {
                            for (int i = 0; i < n; ++i) {
                                // Layer hw is one above the full wall and keeps every other tile
                                // as battlements.
                                if (l == hw && i % 2 == 1) continue;
                                // A single tile goes in the middle, which also avoids dividing by
                                // n - 1 = 0.
                                const double u = n == 1 ? 0.0 : from + (to - from) * i / (n - 1);
                                const double y = l * dy;
                                s.AddFront({u, y, -half});
                                s.AddBack({u, y, half});
                                s.Add({-half, y, u}, {-1, 0, 0});
                                s.Add({half, y, u}, {1, 0, 0});
                            }
                        }
                        if (keep) {
                            // With hw + extra layers at the same spacing, the keep is as tall as
                            // the towers.
                            AddWalls(s, 3, 3, hw + extra, kStep);
                        }
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

// Builds upward from a full floor slab through rim columns to a roof. The columns take layers 1 to
// hc, so the roof goes on layer hc + 1 without overlapping them.
void Temples(Candidates& out) {
    for (int w = 5; w <= 9; ++w) {
        for (int d = 3; d <= 6; ++d) {
            for (int hc = 2; hc <= 5; ++hc) {
                for (int roof = 0; roof < 3; ++roof) {
                    Shape s;
                    const char* roofs[] = {"flat roof", "roof frame", "pediment"};
                    s.Family = "temple";
                    s.Variant = Fmt("%.0f x %.0f, columns %.0f high, ", w, d, hc) + roofs[roof];
                    const double step = kStep;
                    auto slab = [&](double y, bool rimOnly, glm::dvec3 n) {
                        for (int k = 0; k < d; ++k) {
                            for (int i = 0; i < w; ++i) {
                                if (rimOnly && i != 0 && k != 0 && i != w - 1 && k != d - 1) continue;
                                // These tiles lie flat, so z is their up vector; y would be
                                // parallel to the normal.
                                s.Add({(i - (w - 1) / 2.0) * step, y, (k - (d - 1) / 2.0) * step}, n, {0, 0, 1});
                            }
                        }
                    };
                    slab(0.0, false, {0, -1, 0});
                    for (int k = 0; k < d; ++k) {
                        for (int i = 0; i < w; ++i) {
                            if (i != 0 && k != 0 && i != w - 1 && k != d - 1) continue;
                            // Even cells of the rim carry columns, which leaves a gap after each
                            // one along a side and puts a column at cell (0, 0).
                            if ((i + k) % 2 != 0) continue;
                            for (int l = 1; l <= hc; ++l) {
                                s.AddFront({(i - (w - 1) / 2.0) * step, l * step, (k - (d - 1) / 2.0) * step});
                            }
                        }
                    }
                    const double top = (hc + 1) * step;
                    // Only the flat roof is filled; the other two keep the rim and leave the
                    // inside open from above.
                    slab(top, roof != 0, {0, 1, 0});
                    if (roof == 2) {
                        // The number of gable rows depends on the depth: d = 3 gives one, d = 5 or
                        // 6 gives two. The narrowest temple, w = 5, still has one tile in its
                        // second row.
                        for (int l = 1; l <= (d - 1) / 2; ++l) {
                            const double y = top + l * 2.0;
                            // Each row loses a tile at both ends, which forms the triangle over
                            // the front and back.
                            const int span = w - 2 * l;
                            for (int i = 0; i < span; ++i) {
                                const double x = (i - (span - 1) / 2.0) * step;
                                s.AddFront({x, y, -(d - 1) / 2.0 * step});
                                s.AddBack({x, y, (d - 1) / 2.0 * step});
                            }
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Tiles along a circular arc in the x-y plane (angles in degrees, 0 = +x, counter-clockwise),
// turned along the curve, pictures toward `normal`.
void AddArc(Shape& s, glm::dvec2 centre, double radius, double from, double to, double spacing, double z,
            glm::dvec3 normal, bool includeEnds = true) {
    // The absolute value lets an arc run either way; the signed difference below keeps the
    // direction.
    const double len = radius * Rad(std::fabs(to - from));
    // No more tiles than a full ring of this radius holds without their inner edges meeting.
    const int fit = static_cast<int>(std::floor(RingCapacity(radius) * std::fabs(to - from) / 360.0));
    // n counts gaps, not tiles, so with both ends included n + 1 tiles are placed. A half circle
    // of radius 4.5 is about 14.1 long and gives 6 gaps and 7 tiles, unless the ring capacity
    // allows fewer. The minimum of 1 avoids dividing by zero.
    const int n = std::max(1, std::min(fit, static_cast<int>(std::lround(len / spacing))));
    for (int i = includeEnds ? 0 : 1; i <= (includeEnds ? n : n - 1); ++i) {
        const double a = Rad(from + (to - from) * i / n);
        const glm::dvec3 radial(std::cos(a), std::sin(a), 0);
        // The radial vector serves both as the offset from the centre and as the tile's up
        // direction, which turns the tiles along the curve.
        s.Add(glm::dvec3(centre.x, centre.y, z) + radial * radius, normal, radial);
    }
}

// Makes single arches and tunnels from identical slices along z, then rows of arches with decks.
// Both parts thin out tiles that come too close before storing a shape.
void Arches(Candidates& out) {
    for (double R = 4.5; R <= 9.01; R += 0.5) {
        for (int legs = 0; legs <= 4; ++legs) {
            for (int depth = 1; depth <= 5; ++depth) {
                for (int pointed = 0; pointed < 2; ++pointed) {
                    Shape s;
                    // Depth alone decides the family name: four or more slices count as a tunnel.
                    s.Family = depth >= 4 ? "tunnel" : "arch";
                    s.Variant = Fmt("radius %.1f, legs %.0f, %.0f deep", R, legs, depth) + (pointed ? ", pointed" : "");
                    for (int k = 0; k < depth; ++k) {
                        const double z = (k - (depth - 1) / 2.0) * kStep;
                        // The last slice faces back and the others front, except that a single
                        // slice faces front.
                        const glm::dvec3 n(0, 0, k == depth - 1 && depth > 1 ? 1.0 : -1.0);
                        if (pointed) {
                            // Two arcs of radius 1.3 R from the far springing points, meeting at the top.
                            const double pr = 1.3 * R;
                            // The angle at which the arc reaches x = 0. Its centre lies at -0.3 R,
                            // so the cosine is 0.3 / 1.3 and the angle about 76.7 degrees for
                            // every R. The tip is then about 1.26 R high.
                            const double top = Deg(std::acos((pr - R) / pr));
                            AddArc(s, {R - pr, 0.0}, pr, 0.0, top, 2.3, z, n);
                            // Mirror image of the first arc, starting at x = -R and running back
                            // toward the same tip.
                            AddArc(s, {pr - R, 0.0}, pr, 180.0, 180.0 - top, 2.3, z, n, true);
                        } else {
                            AddArc(s, {0.0, 0.0}, R, 0.0, 180.0, 2.3, z, n);
                        }
                        for (int l = 1; l <= legs; ++l) {
                            // Legs start one step down because the arc's end tiles already stand
                            // at y = 0.
                            s.Add({-R, -l * kStep, z}, n);
                            s.Add({R, -l * kStep, z}, n);
                        }
                    }
                    // Pointed arcs meet at the top twice; keep one.
                    s.DropNearDuplicates(1.9);
                    out.push_back(std::move(s));
                }
            }
        }
    }
    // Arcades and aqueducts: a row of small arches on piers, a deck on top.
    for (int n = 2; n <= 4; ++n) {
        for (int tiers = 1; tiers <= 2; ++tiers) {
            for (int depth = 1; depth <= 3; ++depth) {
                for (int piers = 1; piers <= 3; ++piers) {
                    for (double width : {16.0, 18.0, 20.0}) {
                        Shape s;
                        s.Family = tiers == 2 ? "aqueduct" : "arcade";
                        s.Variant = Fmt("%.0f arches, %.0f tiers, %.0f deep, piers %.0f high", n, tiers, depth, piers) +
                                    Fmt(", %.0f wide", width);
                        const double span = width / n;
                        const double r = span / 2.0 - 1.1;
                        // Too small an arch drops the shape. Two arches over a width of 16 have
                        // radius 2.9 and pass; three over 18 have 1.9 and don't.
                        if (r < 2.4) continue;
                        // Height at which the current tier starts; it moves up after each tier.
                        double base = 0.0;
                        for (int t = 0; t < tiers; ++t) {
                            for (int k = 0; k < depth; ++k) {
                                const double z = (k - (depth - 1) / 2.0) * kStep;
                                const glm::dvec3 nrm(0, 0, k == depth - 1 && depth > 1 ? 1.0 : -1.0);
                                for (int a = 0; a < n; ++a) {
                                    const double cx = -width / 2.0 + span * (a + 0.5);
                                    // The arc starts level with the layer just above the piers, so
                                    // its end tiles continue the pier columns.
                                    AddArc(s, {cx, base + piers * kStep}, r, 0.0, 180.0, 2.3, z, nrm);
                                    for (int l = 0; l < piers; ++l) {
                                        s.Add({cx - r, base + l * kStep, z}, nrm);
                                        // Neighbouring arches each have their own pier. These
                                        // stand 2 * 1.1 = 2.2 apart, more than the 1.9 used to
                                        // drop duplicates, so both remain.
                                        s.Add({cx + r, base + l * kStep, z}, nrm);
                                    }
                                }
                                // Deck over the arches.
                                const double deckY = base + piers * kStep + r + 2.3;
                                // Counts gaps, so deck + 1 tiles are placed, spaced as near to
                                // 2.25 as whole numbers allow.
                                const int deck = static_cast<int>(std::lround((width - kStep) / 2.25));
                                for (int i = 0; i <= deck; ++i)
                                    s.Add({-width / 2.0 + 1.1 + (width - kStep) * i / deck, deckY, z}, nrm);
                            }
                            // Repeats the terms of deckY and adds one step, so the next tier's
                            // piers stand on this deck. Change the two together.
                            base += piers * kStep + r + 2.3 + kStep;
                        }
                        s.DropNearDuplicates(1.9);
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

// Lays a flat deck along x, then adds supports and optional railings along both long edges. The
// supports differ by kind; the deck and railings don't.
void Bridges(Candidates& out) {
    for (int len = 7; len <= 10; ++len) {
        for (int width = 2; width <= 3; ++width) {
            for (int kind = 0; kind < 3; ++kind) {
                for (int rails = 0; rails < 2; ++rails) {
                    Shape s;
                    const char* kinds[] = {"arch bridge", "suspension bridge", "beam bridge"};
                    s.Family = kinds[kind];
                    s.Variant = Fmt("%.0f long, %.0f wide", len, width) + (rails ? ", railings" : "");
                    const double step = kStep;
                    const double halfLen = (len - 1) / 2.0 * step;
                    // The suspension bridge needs less room below, as its cables and most of each
                    // pylon are above the deck.
                    const double deckY = kind == 1 ? 4.0 : 7.0;
                    const double zEdge = (width - 1) / 2.0 * step;
                    for (int i = 0; i < len; ++i) {
                        for (int k = 0; k < width; ++k) {
                            s.Add({-halfLen + i * step, deckY, -zEdge + k * step}, {0, 1, 0}, {0, 0, 1});
                        }
                    }
                    for (int side : {-1, 1}) {
                        const double z = side * zEdge;
                        const glm::dvec3 n(0, 0, side);
                        if (kind == 0) {
                            // A flat arch under the deck.
                            const double R = (halfLen * halfLen + 25.0) / 10.0;
                            // Places the circle so that its top is 2.3 below the deck.
                            const double cy = deckY - 2.3 - R;
                            // Half the angle the arch covers. The cap at 1 keeps rounding from
                            // pushing asin out of its range.
                            const double a0 = Deg(std::asin(std::min(1.0, halfLen / R)));
                            AddArc(s, {0.0, cy}, R, 90.0 - a0, 90.0 + a0, 2.3, z, n);
                        } else if (kind == 1) {
                            for (double px : {-halfLen * 0.6, halfLen * 0.6}) {
                                for (double y = deckY - 4.4; y <= deckY + 9.0; y += kStep) {
                                    // Leaves out pylon tiles that would run into the deck.
                                    if (std::fabs(y - deckY) < 2.0) continue;
                                    s.Add({px, y, z}, n);
                                }
                            }
                            // Cables: a curve from each pylon top dipping to the middle of the deck.
                            const double px = halfLen * 0.6;
                            const double topY = deckY + 8.8;
                            // Starts and ends one step inside the pylons, which have their own
                            // tiles. The small tolerance keeps the last tile when repeated adding
                            // has drifted slightly.
                            for (double x = -px + kStep; x <= px - kStep + 1e-9; x += kStep) {
                                const double t = x / px;
                                // A parabola with its low point in the middle. With the deck at 4
                                // it is 6.4 high at t = 0, 8.0 halfway and 12.8 at the pylons.
                                const double y = deckY + 2.4 + (topY - deckY - 2.4) * t * t;
                                s.Add({x, y, z}, n);
                            }
                        } else {
                            // A pier under every third deck tile, starting one in from the end: a
                            // length of 7 gives tiles 1 and 4.
                            for (int p = 1; p < len - 1; p += 3) {
                                for (double y = deckY - kStep; y > -1.0; y -= kStep)
                                    s.Add({-halfLen + p * step, y, z}, n);
                            }
                        }
                        if (rails) {
                            for (int i = 0; i < len; i += 2) s.Add({-halfLen + i * step, deckY + kStep, z}, n);
                        }
                    }
                    // Supports and railings are placed without regard to each other, so tiles that
                    // nearly coincide are removed at the end.
                    s.DropNearDuplicates(1.9);
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Stacks storeys that shrink by one cell, each with walls and a ring of tilted eaves. The running
// height y and side a carry over from one tier to the next.
void Pagodas(Candidates& out) {
    for (int base = 4; base <= 6; ++base) {
        for (int tiers = 2; tiers <= 5; ++tiers) {
            for (int wall = 1; wall <= 2; ++wall) {
                Shape s;
                s.Family = "pagoda";
                s.Variant = Fmt("base %.0f, %.0f tiers, walls %.0f high", base, tiers, wall);
                double y = 0.0;
                int a = base;
                bool ok = true;
                for (int t = 0; t < tiers; ++t) {
                    // A storey needs at least two cells. Base 4 allows sides 4, 3 and 2, so a
                    // fourth tier rejects the shape; the flag is needed because break leaves only
                    // the tier loop.
                    if (a < 2) {
                        ok = false;
                        break;
                    }
                    AddWalls(s, a, a, wall, kStep, y);
                    y += wall * kStep;
                    // Eaves: a wider ring tipped down and out.
                    const int e = a + 2;
                    const double half = (e - 1) / 2.0 * kStep;
                    for (int k = 0; k < e; ++k) {
                        for (int i = 0; i < e; ++i) {
                            if (i != 0 && k != 0 && i != e - 1 && k != e - 1) continue;
                            if ((i == 0 || i == e - 1) && (k == 0 || k == e - 1)) continue;  // corners would clash
                            const glm::dvec3 p((i - (e - 1) / 2.0) * kStep, y + 0.2, (k - (e - 1) / 2.0) * kStep);
                            glm::dvec3 out2 = glm::normalize(glm::dvec3(p.x, 0, p.z));
                            // With the corners skipped, each remaining cell is inside the range on
                            // exactly one axis, so it faces straight out from its own side.
                            if (std::fabs(p.x) < half - 0.1) out2 = {0, 0, p.z < 0 ? -1.0 : 1.0};
                            if (std::fabs(p.z) < half - 0.1) out2 = {p.x < 0 ? -1.0 : 1.0, 0, 0};
                            // Adding 1.2 upward to a unit outward vector tilts the tile's face
                            // about 50 degrees above the horizontal.
                            s.Add(p, glm::normalize(out2 + glm::dvec3(0, 1.2, 0)), {0, 1, 0});
                        }
                    }
                    // Less than a full layer, so the next storey sits close on top of the eaves.
                    y += 1.6;
                    a -= 1;
                }
                if (!ok) continue;
                s.AddFront({0, y + 0.4, 0});
                s.AddFront({0, y + 2.6, 0});
                out.push_back(std::move(s));
            }
        }
    }
}

// A round or square tower with four sails on its front, in a plane parallel to the x and y axes.
void Windmills(Candidates& out) {
    for (int h = 4; h <= 7; ++h) {
        for (int blade = 3; blade <= 4; ++blade) {
            for (int wide = 1; wide <= 2; ++wide) {
                for (int round = 0; round < 2; ++round) {
                    Shape s;
                    s.Family = "windmill";
                    s.Variant = Fmt("tower %.0f high, sails %.0f long, %.0f wide", h, blade, wide) +
                                (round ? ", round tower" : "");
                    if (round) {
                        // Eight tiles cover 45 degrees each, so 22.5 turns odd layers by half a
                        // tile.
                        for (int l = 0; l < h; ++l) AddRing(s, l * kStep, RingRadius(8, 2.3), 8, (l % 2) * 22.5);
                    } else {
                        AddWalls(s, 3, 3, h, kStep);
                    }
                    const double hubY = (h - 1) * kStep - 1.0;
                    // The hub sits 2.4 in front of the tower wall. For the square tower of three
                    // cells that wall is at -kStep, for the round one at minus the ring radius.
                    const double hubZ = -(round ? RingRadius(8, 2.3) : kStep) - 2.4;
                    s.AddFront({0, hubY, hubZ});
                    for (int k = 0; k < 4; ++k) {
                        // The offset of 45 degrees sets the sails as a diagonal cross.
                        const double a = Rad(45.0 + 90.0 * k);
                        const glm::dvec3 radial(std::cos(a), std::sin(a), 0);
                        const glm::dvec3 side(-std::sin(a), std::cos(a), 0);
                        for (int i = 1; i <= blade; ++i) {
                            // A second column goes to one side of the sail's centre line. The side
                            // vector turns with the sail, so all four are widened in the same
                            // rotational sense.
                            for (int w = 0; w < wide; ++w) {
                                s.Add(glm::dvec3(0, hubY, hubZ) + radial * (kStep * i) + side * (kStep * w), {0, 0, -1},
                                      radial);
                            }
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Sets a pointed nose on a round body and spreads triangular fins around its foot.
void Rockets(Candidates& out) {
    for (int m = 8; m <= 12; m += 2) {
        for (int h = 3; h <= 6; ++h) {
            for (int fins = 3; fins <= 4; ++fins) {
                for (int finSize = 2; finSize <= 3; ++finSize) {
                    Shape s;
                    s.Family = "rocket";
                    s.Variant = Fmt("%.0f round, body %.0f high, %.0f fins of %.0f", m, h, fins, finSize);
                    const double r = RingRadius(m, 2.3);
                    for (int l = 0; l < h; ++l) AddRing(s, l * kStep, r, m, (l % 2) * 180.0 / m);
                    // The profile starts just inside the body's radius at the height of the next
                    // layer and closes to a point 1.6 radii higher.
                    AddLathe(s, {{r - 0.2, h * kStep}, {0.0, h * kStep + r * 1.6}}, 2.3, 2.35);
                    for (int f = 0; f < fins; ++f) {
                        // The extra half tile puts the first fin's direction between two tiles of
                        // an unturned ring.
                        const glm::dvec3 dir = Heading(360.0 * f / fins + 180.0 / m);
                        // At right angles to the fin's plane, so its pictures face sideways.
                        const glm::dvec3 side = glm::cross(glm::dvec3(0, 1, 0), dir);
                        for (int j = 0; j < finSize; ++j) {
                            // Each row is one tile shorter than the row below: size 3 gives 3 + 2
                            // + 1 = 6 tiles. The lowest row hangs one step below the body.
                            for (int i = 1; i <= finSize - j; ++i) {
                                s.Add(dir * (r + kStep * i) + glm::dvec3(0, -kStep + j * kStep, 0), side);
                            }
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// All three kinds share a trunk of six-tile rings and differ only in the crown that starts at
// height base.
void Trees(Candidates& out) {
    for (double R = 5.0; R <= 9.01; R += 0.5) {
        for (int trunk = 2; trunk <= 3; ++trunk) {
            for (int kind = 0; kind < 3; ++kind) {
                for (double H : {10.0, 13.0}) {
                    Shape s;
                    const char* kinds[] = {"pine", "tiered fir", "round tree"};
                    s.Family = kind == 2 ? "round tree" : "fir tree";
                    s.Variant =
                        Fmt("crown %.1f wide, %.0f high, trunk %.0f", R, H, trunk) + std::string(", ") + kinds[kind];
                    const double m = 6;
                    const double tr = RingRadius(static_cast<int>(m), 2.3);
                    for (int l = 0; l < trunk; ++l) AddRing(s, l * kStep, tr, static_cast<int>(m), (l % 2) * 30.0);
                    const double base = trunk * kStep;
                    if (kind == 0) {
                        AddLathe(s, {{R, base}, {0.0, base + H}}, 2.3, 2.4);
                    } else if (kind == 1) {
                        // Three cones stacked, each narrower, the top one closed.
                        double y = base, r = R;
                        const double tier = H / 3.0;
                        for (int t = 0; t < 3; ++t) {
                            // The lower cones stop at 40 percent of their starting radius; only
                            // the last one runs to a point.
                            const double top = t == 2 ? 0.0 : r * 0.4;
                            AddLathe(s, {{r, y}, {top, y + tier}}, 2.3, 2.4, false);
                            y += tier + 0.6;
                            // From R = 5 the three cones start at radius 5, 3.6 and about 2.6.
                            // Each begins 0.6 above the end of the one before.
                            r *= 0.72;
                        }
                    } else {
                        // A ball of leaves on the trunk, open underneath where the trunk goes in.
                        Shape crown;
                        // The ball is smaller than the crown width in the label suggests: R = 6
                        // gives 5.7 for the lower height and 6.2 for the taller one.
                        const double cr = 3.0 + R * 0.45 + (H > 11.0 ? 0.5 : 0.0);
                        AddSphere(crown, cr, 2.3, 2.3, 40.0, 180.0, true);
                        // The crown is built as its own shape so that raising it leaves the
                        // trunk's tiles where they are.
                        for (GenTile& t : crown.Tiles) t.Pos.y += base - 0.8;
                        s.Tiles.insert(s.Tiles.end(), crown.Tiles.begin(), crown.Tiles.end());
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// A jungle gym: bars along the edges of a grid of cubic cells.
void JungleGyms(Candidates& out) {
    for (int cell = 2; cell <= 3; ++cell) {
        for (int nx = 1; nx <= 3; ++nx) {
            for (int ny = 1; ny <= 3; ++ny) {
                for (int nz = 1; nz <= 2; ++nz) {
                    for (double step : {2.1, kStep}) {
                        Shape s;
                        s.Family = "jungle gym";
                        s.Variant =
                            Fmt("%.0f x %.0f x %.0f cells ", nx, ny, nz) + Fmt("of %.0f, step %.1f", cell, step);
                        // The upper bounds are included because bars close the far side too: two
                        // cells of size 3 need positions 0 to 6.
                        for (int j = 0; j <= ny * cell; ++j) {
                            for (int k = 0; k <= nz * cell; ++k) {
                                for (int i = 0; i <= nx * cell; ++i) {
                                    // Counts the axes that lie on a grid line: 3 is a joint and 2
                                    // a bar. With cell = 3, (1, 0, 3) counts 2 and stays, while
                                    // (1, 1, 0) lies inside a face and is dropped. One sweep
                                    // places bars shared by neighbouring cells just once.
                                    const int on = (i % cell == 0) + (j % cell == 0) + (k % cell == 0);
                                    if (on < 2) continue;
                                    glm::dvec3 n(0, 0, -1);
                                    // A bar along z would show only its ends to the front, so its
                                    // tiles face sideways.
                                    if (k % cell != 0) n = {i == 0 ? -1.0 : 1.0, 0, 0};
                                    s.Add({i * step, j * step, k * step}, n);
                                }
                            }
                        }
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

// A birdcage: upright bars between a floor ring and a top ring, a dome and a hook.
void Birdcages(Candidates& out) {
    for (int bars = 8; bars <= 16; bars += 2) {
        for (int h = 4; h <= 7; ++h) {
            for (int dome = 0; dome < 2; ++dome) {
                Shape s;
                s.Family = "birdcage";
                s.Variant = Fmt("%.0f bars, %.0f high", bars, h) + (dome ? ", domed" : ", flat top");
                // The floor and top rings have two tiles per bar, so each bar meets every other
                // ring tile.
                const int m = bars * 2;
                const double r = RingRadius(m, 2.3);
                // Limits the overall size: 12 bars give a radius of about 8.8, while 14 give about
                // 10.3 and are dropped.
                if (r > 9.5) continue;
                AddRing(s, 0.0, r, m);
                // Layer 0 and layer h - 1 belong to the full rings, so the bars fill only those
                // between.
                for (int l = 1; l < h - 1; ++l) AddRing(s, l * kStep, r, bars, 0.0);
                const double top = (h - 1) * kStep;
                AddRing(s, top, r, m);
                if (dome) {
                    std::vector<glm::dvec2> profile;
                    for (int i = 0; i <= 10; ++i) {
                        const double t = 0.5 * kPi * i / 10.0;
                        // A quarter of an ellipse, from nearly the ring's radius at the bottom to
                        // zero at the top, 0.7 r higher.
                        profile.push_back({(r - 0.2) * std::cos(t), top + 2.0 + 0.7 * r * std::sin(t)});
                    }
                    AddLathe(s, profile, 2.3, 2.4, false);
                }
                // Read from the last tile added, so it must come after the dome and before the
                // hook.
                const double peak = s.Tiles.back().Pos.y;
                s.AddFront({0.0, peak + kStep, 0.0});
                out.push_back(std::move(s));
            }
        }
    }
}

// A Ferris wheel: two rims with spokes on an axle, on A-frame legs.
void FerrisWheels(Candidates& out) {
    for (double R = 6.5; R <= 8.51; R += 0.5) {
        for (int spokes : {6, 8}) {
            for (double gap : {4.4, 6.6}) {
                Shape s;
                s.Family = "ferris wheel";
                s.Variant = Fmt("radius %.1f, %.0f spokes, %.1f between the rims", R, spokes, gap);
                // The lowest rim tile is centred 2.4 above the ground, whatever the radius.
                const double hub = R + 2.4;
                // As many tiles as fit about 2.3 apart, but no more than the ring can hold. For R
                // = 6.5 the length gives 17.8, rounded to 18.
                const int m = std::min(RingCapacity(R), static_cast<int>(std::lround(2 * kPi * R / 2.3)));
                for (double z : {-gap / 2.0, gap / 2.0}) {
                    const glm::dvec3 n(0, 0, z < 0 ? -1.0 : 1.0);
                    for (int j = 0; j < m; ++j) {
                        const double a = Rad(360.0 * j / m);
                        const glm::dvec3 radial(std::sin(a), std::cos(a), 0.0);
                        s.Add(glm::dvec3(0, hub, z) + radial * R, n, radial);
                    }
                    for (int k = 0; k < spokes; ++k) {
                        // Turned by half a rim tile, so the first spoke points between two rim
                        // tiles.
                        const double a = Rad(360.0 * k / spokes + 180.0 / m);
                        const glm::dvec3 radial(std::sin(a), std::cos(a), 0.0);
                        // Works inward from the rim and stops one step short of the centre, where
                        // the axle runs.
                        for (double r = R - 2.3; r >= kStep; r -= 2.3)
                            s.Add(glm::dvec3(0, hub, z) + radial * r, n, radial);
                    }
                    // Legs outside the rim, from the axle's end down and out to the ground.
                    const double zl = z + (z < 0 ? -kStep : kStep);
                    for (int side : {-1, 1}) {
                        // The feet spread both sideways and outward, which gives each pair its A
                        // shape.
                        const glm::dvec3 foot(side * R * 0.8, 0.0, zl * 1.3);
                        const glm::dvec3 top(0.0, hub, zl);
                        AddEdge(s, top, foot, 2.3, {side * 1.0, 0.0, 0.0});
                        s.Add(foot, n);
                    }
                }
                // Runs from one pair of legs to the other. The tolerance keeps the last tile if
                // the sum drifts just past the end.
                for (double z = -gap / 2.0 - kStep; z <= gap / 2.0 + kStep + 1e-9; z += kStep)
                    s.Add({0.0, hub, z}, {0, 0, -1});
                out.push_back(std::move(s));
            }
        }
    }
}

}  // namespace

// Each call appends its own shapes, so this order is the order of the families in the list.
void AddBuildingFamilies(Candidates& out) {
    JungleGyms(out);
    Birdcages(out);
    FerrisWheels(out);
    Houses(out);
    Castles(out);
    Temples(out);
    Arches(out);
    Bridges(out);
    Pagodas(out);
    Windmills(out);
    Rockets(out);
    Trees(out);
}

}  // namespace levelgen
