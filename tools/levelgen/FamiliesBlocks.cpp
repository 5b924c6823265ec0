// Families on a square grid: towers, pyramids, boxes, frames, the 3D cross.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

// The arguments are doubles, so integers passed in convert and need %.0f rather than %d. Text
// beyond 159 characters is cut off.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Outward direction of a cell on the rim of an n x n square ring (i along x, j along z).
// Corners show their picture to the front or back.
glm::dvec3 RimNormal(int i, int j, int n) {
    // The j tests come first, which is what gives the corners their front or back direction.
    if (j == 0) return {0, 0, -1};
    if (j == n - 1) return {0, 0, 1};
    if (i == 0) return {-1, 0, 0};
    return {1, 0, 0};
}

// Square ring of side n (cells) at height y; n == 1 is a single tile.
void AddSquareRing(Shape& s, int n, double step, double y, bool everyOther = false,
                   glm::dvec3 singleNormal = {0, 0, -1}) {
    if (n == 1) {
        // The up vector must not be parallel to the normal, so a tile lying flat takes z as up and
        // a standing one takes y.
        s.Add({0.0, y, 0.0}, singleNormal, singleNormal.y != 0.0 ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0));
        return;
    }
    // Centres the ring on the origin: n = 4 gives half = 1.5 and positions -1.5, -0.5, 0.5 and 1.5
    // steps.
    const double half = (n - 1) / 2.0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (i != 0 && j != 0 && i != n - 1 && j != n - 1) continue;
            // Keeps cells of even parity. Going round the rim the parity alternates, so a 4 x 4
            // ring keeps 6 of its 12 tiles.
            if (everyOther && (i + j) % 2 != 0) continue;
            s.Add({(i - half) * step, y, (j - half) * step}, RimNormal(i, j, n));
        }
    }
}

// Builds each combination of width, height, spacing and top. The step changes only the horizontal
// spacing; layers stay kStep apart.
void SquareTowers(Candidates& out) {
    const char* tops[] = {"flat", "battlements", "roof", "spire"};
    for (int a = 3; a <= 6; ++a) {
        for (int h = 2; h <= 9; ++h) {
            for (double step : {kStep, 2.4}) {
                for (int top = 0; top < 4; ++top) {
                    Shape s;
                    s.Family = "square tower";
                    s.Variant = Fmt("%.0f wide, %.0f high, ", a, h) + tops[top] + Fmt(", step %.1f", step);
                    const double dy = kStep;
                    for (int l = 0; l < h; ++l) AddSquareRing(s, a, step, l * dy);
                    double y = h * dy;
                    if (top == 1) AddSquareRing(s, a, step, y, true);
                    if (top >= 2) {
                        // Each roof ring loses a tile on both sides: width 5 gives rings of 3 and
                        // 1, width 6 gives 4 and 2.
                        for (int n = a - 2; n >= 1; n -= 2, y += dy) AddSquareRing(s, n, step, y, false, {0, 1, 0});
                        // Even widths end on a ring of 2, so the single top tile is added here, at
                        // the y the loop has already moved up to.
                        if (a % 2 == 0) AddSquareRing(s, 1, step, y, false, {0, 1, 0});
                    }
                    if (top == 3) {
                        // The last tile added is the roof's single cap for odd and even widths
                        // alike, so its height is where the spire starts.
                        const double yTop = s.Tiles.back().Pos.y;
                        for (int k = 1; k <= 2; ++k) s.AddFront({0.0, yTop + k * dy, 0.0});
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

void Pyramids(Candidates& out) {
    for (int b = 4; b <= 10; ++b) {
        for (int shrink = 1; shrink <= 2; ++shrink) {
            for (double dy : {2.0, kStep}) {
                for (int kind = 0; kind < 3; ++kind) {  // 0 pyramid, 1 upside down, 2 double
                    for (int apex = 0; apex < 2; ++apex) {
                        Shape s;
                        s.Family = kind == 0 ? "step pyramid" : (kind == 1 ? "funnel" : "diamond steps");
                        s.Variant = Fmt("base %.0f, shrink %.0f, rise %.1f", b, shrink, dy) +
                                    (apex ? ", pointed" : ", flat top");
                        std::vector<int> sides;
                        // Side lengths from the base upward: base 7 with shrink 2 gives 7, 5, 3, 1
                        // when pointed and 7, 5, 3 when flat.
                        for (int n = b; n >= (apex ? 1 : 2); n -= shrink) sides.push_back(n);
                        if (sides.size() < 2) continue;
                        if (kind == 2) {
                            // Mirrors the list but leaves out the base, so the widest layer
                            // appears once: 5, 3, 1 becomes 1, 3, 5, 3, 1.
                            std::vector<int> both(sides.rbegin(), sides.rend() - 1);
                            both.insert(both.end(), sides.begin(), sides.end());
                            sides = both;
                            for (std::size_t l = 0; l < sides.size(); ++l) {
                                // The normal given here is used only by a ring of one tile: the
                                // lower tip faces down and the upper one up.
                                AddSquareRing(s, sides[l], kStep, l * dy, false,
                                              l == 0 ? glm::dvec3(0, -1, 0) : glm::dvec3(0, 1, 0));
                            }
                        } else {
                            for (std::size_t l = 0; l < sides.size(); ++l) {
                                // The funnel keeps its widest layer at y = 0 and grows downward,
                                // so its narrow end is at negative y.
                                const double y = (kind == 0 ? 1.0 : -1.0) * l * dy;
                                AddSquareRing(s, sides[l], kStep, y, false,
                                              kind == 0 ? glm::dvec3(0, 1, 0) : glm::dvec3(0, -1, 0));
                            }
                        }
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
    // Pyramid frames: the base square and four edges leaning in to the top.
    for (int b = 6; b <= 10; ++b) {
        for (double rise : {1.0, 1.25}) {
            for (int floor = 0; floor < 2; ++floor) {
                Shape s;
                s.Family = "pyramid frame";
                s.Variant = Fmt("base %.0f, slope %.2f", b, rise) + (floor ? ", with a floor cross" : "");
                AddSquareRing(s, b, kStep, 0.0);
                const double e = (b - 1) / 2.0 * kStep;
                // The apex height follows the half width e: with rise 1.25 it is 1.5 e above the
                // base.
                const glm::dvec3 apex(0.0, e * rise * 1.2, 0.0);
                s.Add(apex, {0, 1, 0}, {0, 0, 1});
                for (int sx : {-1, 1}) {
                    for (int sz : {-1, 1}) {
                        // The last argument points diagonally away from the centre, a different
                        // direction for each corner.
                        AddEdge(s, {sx * e, 0.0, sz * e}, apex, 2.3, {sx * 1.0, 0.0, sz * 1.0});
                    }
                }
                if (floor) {
                    const double half = (b - 1) / 2.0;
                    for (int i = 1; i < b - 1; ++i) {
                        // Leaves the middle free so the two arms don't collide there. For b = 6,
                        // half is 2.5 and cells 2 and 3 are skipped; for b = 7 only cell 3 is.
                        if (std::abs(i - half) < 0.6) continue;
                        s.Add({(i - half) * kStep, 0.0, 0.0}, {0, -1, 0}, {0, 0, 1});
                        s.Add({0.0, 0.0, (i - half) * kStep}, {0, -1, 0}, {0, 0, 1});
                    }
                    // Only an odd base has a cell exactly at the centre; it is added once here
                    // instead of once per arm.
                    if (b % 2 == 1) s.Add({0.0, 0.0, 0.0}, {0, -1, 0}, {0, 0, 1});
                }
                out.push_back(std::move(s));
            }
        }
    }
}

// Box cells: a x b x c grid (x, y, z); keep(i, j, k) decides which rim cells stay.
template <typename Keep>
void AddBoxShell(Shape& s, int a, int b, int c, double step, Keep keep) {
    for (int j = 0; j < b; ++j) {
        for (int k = 0; k < c; ++k) {
            for (int i = 0; i < a; ++i) {
                const bool onX = i == 0 || i == a - 1, onY = j == 0 || j == b - 1, onZ = k == 0 || k == c - 1;
                if (!onX && !onY && !onZ) continue;
                // The last argument counts the axes on which the cell lies at an end: 1 inside a
                // face, 2 on an edge, 3 at a corner.
                if (!keep(i, j, k, onX + onY + onZ)) continue;
                glm::dvec3 n, up(0, 1, 0);
                // Cells on several faces take the z direction first, then x. Only the inner cells
                // of floor and top face up or down, and those need z as their up vector.
                if (onZ) {
                    n = {0, 0, k == 0 ? -1.0 : 1.0};
                } else if (onX) {
                    n = {i == 0 ? -1.0 : 1.0, 0, 0};
                } else {
                    n = {0, j == 0 ? -1.0 : 1.0, 0};
                    up = {0, 0, 1};
                }
                // The box is centred in x and z but stands on y = 0.
                s.Add({(i - (a - 1) / 2.0) * step, j * step, (k - (c - 1) / 2.0) * step}, n, up);
            }
        }
    }
}

void Boxes(Candidates& out) {
    for (int a = 3; a <= 7; ++a) {
        for (int b = 3; b <= 8; ++b) {
            for (int c = 3; c <= 7; ++c) {
                if (c > a) continue;  // deeper than wide only turned round
                for (double step : {2.1, 2.3}) {
                    for (int kind = 0; kind < 4; ++kind) {
                        Shape s;
                        const char* names[] = {"closed", "open top", "windows", "open top with windows"};
                        s.Family = "hollow box";
                        s.Variant = Fmt("%.0f x %.0f x %.0f, ", a, b, c) + names[kind] + Fmt(", step %.1f", step);
                        const bool openTop = kind == 1 || kind == 3;
                        const bool windows = kind >= 2;
                        AddBoxShell(s, a, b, c, step, [&](int i, int j, int k, int rims) {
                            // Removes only the inner cells of the top face; its border has a rim
                            // count of 2 or more and stays.
                            if (openTop && j == b - 1 && rims == 1) return false;
                            // Holes go into odd rows between floor and top, never on an edge. On a
                            // front 5 cells wide, cell 2 stays and cells 1 and 3 open.
                            if (windows && rims == 1 && j > 0 && j < b - 1 && (j % 2 == 1)) {
                                if (k == 0 || k == c - 1) return (i % 2 == 0);
                                if (i == 0 || i == a - 1) return (k % 2 == 0);
                            }
                            return true;
                        });
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
    // Cube and box frames: only the edges, sometimes with a second frame inside.
    for (int a = 4; a <= 9; ++a) {
        for (int b = 4; b <= 9; ++b) {
            for (int nested = 0; nested < 2; ++nested) {
                for (double step : {2.1, 2.3}) {
                    // The inner frame is 4 cells narrower, so a width of 7 leaves it 3 cells wide.
                    if (nested && a < 7) continue;
                    Shape s;
                    s.Family = "cube frame";
                    s.Variant =
                        Fmt("%.0f wide, %.0f high", a, b) + (nested ? ", frame inside" : "") + Fmt(", step %.1f", step);
                    AddBoxShell(s, a, b, a, step, [](int, int, int, int rims) { return rims >= 2; });
                    if (nested) {
                        Shape inner;
                        AddBoxShell(inner, a - 4, b - 4, a - 4, step,
                                    [](int, int, int, int rims) { return rims >= 2; });
                        for (GenTile& t : inner.Tiles) {
                            // Both frames are built from y = 0, so the inner one is lifted two
                            // layers. At height 9 it fills layers 2 to 6, with one layer of air
                            // below and above.
                            t.Pos.y += 2.0 * step;
                            s.Tiles.push_back(t);
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Three square bars crossing at a hollow centre, like a jack.
void Jacks(Candidates& out) {
    for (int lx = 2; lx <= 4; ++lx) {
        for (int ly = 2; ly <= 4; ++ly) {
            for (double step : {2.1, 2.3}) {
                Shape s;
                s.Family = "jack";
                s.Variant = Fmt("arms %.0f across, %.0f up, step %.1f", lx, ly, step);
                auto cell = [&](int i, int j, int k) {
                    // The half offset puts indices -1 and 0 on either side of the centre, at -0.5
                    // and 0.5 steps, so each bar is two cells thick.
                    const glm::dvec3 p((i + 0.5) * step, (j + 0.5) * step, (k + 0.5) * step);
                    glm::dvec3 n(0, 0, k < 0 ? -1 : 1);
                    if (std::abs(i + 0.5) > 1.0) n = {i < 0 ? -1.0 : 1.0, 0, 0};
                    // Tested after x so that the upright arms face front or back; arms along x
                    // face outward along x.
                    if (std::abs(j + 0.5) > 1.0) n = {0, 0, k < 0 ? -1.0 : 1.0};
                    s.Add(p, n);
                };
                // Starting at 1 leaves the central 2 x 2 x 2 cells empty. Index -arm - 1 mirrors
                // arm: 1 lies at 1.5 steps and -2 at -1.5. The x and z arms share the length lx.
                for (int arm = 1; arm <= lx; ++arm) {
                    for (int u = -1; u <= 0; ++u) {
                        for (int v = -1; v <= 0; ++v) {
                            cell(arm, u, v);
                            cell(-arm - 1, u, v);
                            cell(u, v, arm);
                            cell(u, v, -arm - 1);
                        }
                    }
                }
                for (int arm = 1; arm <= ly; ++arm) {
                    for (int u = -1; u <= 0; ++u) {
                        for (int v = -1; v <= 0; ++v) {
                            cell(u, arm, v);
                            cell(u, -arm - 1, v);
                        }
                    }
                }
                out.push_back(std::move(s));
            }
        }
    }
}

}  // namespace

void AddTowerFamilies(Candidates& out) { SquareTowers(out); }

void AddPyramidFamilies(Candidates& out) { Pyramids(out); }

// Appends in call order, so boxes come before jacks in the list.
void AddBoxFamilies(Candidates& out) {
    Boxes(out);
    Jacks(out);
}

}  // namespace levelgen
