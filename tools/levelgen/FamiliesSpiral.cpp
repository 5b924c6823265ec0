// Spirals, helices, stairs and waves.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

// Takes only doubles, so integer arguments are converted and need %.0f. Names are joined on by the
// callers, and text beyond 159 characters is cut off.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Tiles along a helix of radius r(t) rising `rise` per turn, `spacing` apart along it.
void AddHelix(Shape& s, double r0, double r1, double rise, double height, double spacing, double phase,
              bool faceOut = true) {
    // The angle drives everything: height, radius and heading all follow from it. It grows on each
    // pass, so rise must be above zero or the height would never reach the end of the loop.
    double angle = 0.0;  // degrees turned
    for (;;) {
        const double y = rise * angle / 360.0;
        // The margin keeps a tile that lands on the top height despite rounding.
        if (y > height + 1e-9) break;
        // The radius goes evenly from r0 at the bottom to r1 at full height; equal values give a
        // plain helix. The test avoids dividing by a zero height.
        const double r = r0 + (r1 - r0) * (height > 0 ? y / height : 0.0);
        const glm::dvec3 dir = Heading(phase + angle);
        s.Add(dir * r + glm::dvec3(0, y, 0), faceOut ? dir : -dir);
        // Step so that the chord (round and up) is about `spacing`.
        const double perDeg = std::sqrt(std::pow(2.0 * kPi * r / 360.0, 2) + std::pow(rise / 360.0, 2));
        // perDeg is the distance covered in one degree. With r = 4 and rise 2.5 it is about
        // 0.0702, so a spacing of 2.3 turns 32.8 degrees. It is worked out anew for each tile
        // because the radius may change.
        angle += spacing / perDeg;
    }
}

void Helices(Candidates& out) {
    for (double r = 4.0; r <= 9.01; r += 0.5) {
        for (double rise : {2.5, 3.0, 3.5}) {
            for (double height : {10.0, 13.0, 16.0, 18.0}) {
                for (int kind = 0; kind < 5; ++kind) {
                    Shape s;
                    const char* names[] = {"helix", "double helix", "seashell", "spring", "twin helix"};
                    s.Family = names[kind];
                    s.Variant = Fmt("radius %.1f, rise %.1f a turn, height %.0f", r, rise, height);
                    // A spring is the same helix laid on its side.
                    if (kind == 0 || kind == 3) {
                        AddHelix(s, r, r, rise, height, 2.3, 0.0);
                        if (kind == 3) {
                            // The tallest springs, 18 long, are not made; leaving here discards
                            // the shape before it reaches out.
                            if (height > 16.0) continue;
                            RotateShape(s, AxisRotation({0, 0, 1}, 90.0));
                        }
                    } else if (kind == 4) {
                        // Each strand climbs twice the rise per turn and the second starts
                        // opposite the first, so at a given heading the two alternate and the
                        // levels stay one rise apart.
                        AddHelix(s, r, r, rise * 2.0, height, 2.3, 0.0);
                        AddHelix(s, r, r, rise * 2.0, height, 2.3, 180.0);
                    } else if (kind == 1) {
                        AddHelix(s, r, r, rise * 2.0, height, 2.3, 0.0);
                        AddHelix(s, r, r, rise * 2.0, height, 2.3, 180.0);
                        // Rungs across the middle every half turn.
                        for (double y = rise * 0.5; y < height; y += rise) {
                            // The same angle AddHelix reaches at this height, so the rung points
                            // at the first strand on one side and the second on the other.
                            const glm::dvec3 dir = Heading(360.0 * y / (rise * 2.0));
                            // Leaves 2.2 free at each end for the strands and counts the whole
                            // tiles that fit between. r = 4 gives 3.6 / 2.3, so one tile; r = 9
                            // gives five.
                            const int n = static_cast<int>(std::floor((2.0 * r - 4.4) / 2.3));
                            for (int i = 1; i <= n; ++i) {
                                // Places the tiles at the middles of n equal parts of the span, so
                                // the slack is shared out evenly. A count of zero would skip the
                                // loop and with it the division.
                                const double x = -r + kStep + (2.0 * r - 4.4) * (i - 0.5) / n;
                                s.Add(dir * x + glm::dvec3(0, y, 0), glm::cross(dir, glm::dvec3(0, 1, 0)));
                            }
                        }
                    } else {
                        // The seashell narrows from r at the bottom to 3.4 at the top, whatever
                        // its starting width.
                        AddHelix(s, r, 3.4, rise, height, 2.3, 0.0);
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
    // Spiral staircases: flat steps fanning round a column, one flight or two.
    for (int perTurn = 6; perTurn <= 9; ++perTurn) {
        for (int width = 2; width <= 4; ++width) {
            for (int steps = 8; steps <= 16; steps += 2) {
                for (int flights = 1; flights <= 2; ++flights) {
                    for (double rise : {1.2, 1.5}) {
                        Shape s;
                        s.Family = "spiral staircase";
                        s.Variant =
                            Fmt("%.0f steps a turn, %.0f wide, %.0f steps, rise %.1f, ", perTurn, width, steps, rise) +
                            (flights == 2 ? "two flights" : "one flight");
                        for (int f = 0; f < flights; ++f) {
                            for (int k = 0; k < steps; ++k) {
                                // Each step turns by 360 / perTurn, 60 degrees at six a turn. The
                                // second flight is half a turn away at the same heights.
                                const glm::dvec3 dir = Heading(360.0 * k / perTurn + 180.0 * f);
                                for (int w = 0; w < width; ++w) {
                                    // Tiles lie flat, facing up, and go outwards from 2.6, which
                                    // leaves the axis free for the column.
                                    s.Add(dir * (2.6 + kStep * w) + glm::dvec3(0, k * rise, 0), {0, 1, 0}, dir);
                                }
                            }
                        }
                        // The column goes up to the height of the last step; the 0.01 absorbs
                        // rounding in the sum.
                        for (double y = 0.0; y <= (steps - 1) * rise + 0.01; y += kStep) s.AddFront({0, y, 0});
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

// Flat spirals in the x-y plane, tiles turned along the curve.
void FlatSpirals(Candidates& out) {
    // Adding 0.2 repeatedly is inexact, so the limit of 2.81 makes sure that 2.8 is still tried.
    for (double sep = 2.4; sep <= 2.81; sep += 0.2) {
        for (double outer = 7.0; outer <= 10.51; outer += 0.5) {
            for (int arms = 1; arms <= 2; ++arms) {
                for (int layers = 1; layers <= 2; ++layers) {
                    Shape s;
                    s.Family = arms == 1 ? "spiral" : "galaxy";
                    s.Variant = Fmt("arms %.1f apart, radius %.1f, %.0f layers", sep, outer, layers);
                    // One turn moves an arm out by sep * arms, which leaves room for the other arm
                    // between its turns and keeps neighbouring arms sep apart. One arm at 2.4
                    // gives b of about 0.38.
                    const double b = sep * arms / (2.0 * kPi);  // r = r0 + b * theta
                    for (int arm = 0; arm < arms; ++arm) {
                        double theta = 0.0;
                        const double r0 = arms == 1 ? 1.2 : kStep;
                        for (;;) {
                            const double r = r0 + b * theta;
                            if (r > outer) break;
                            // The second arm is the first turned by half a circle.
                            const double a = theta + kPi * arm;
                            const glm::dvec3 radial(std::cos(a), std::sin(a), 0.0);
                            // This is the direction of a circle at the angle; the spiral's slight
                            // drift outwards is left out.
                            const glm::dvec3 tangent(-std::sin(a), std::cos(a), 0.0);
                            for (int l = 0; l < layers; ++l) {
                                const double z = layers == 1 ? 0.0 : (l ? 1.1 : -1.1);
                                s.Add(radial * r + glm::dvec3(0, 0, z), {0, 0, l ? 1.0 : -1.0}, tangent);
                            }
                            // The curve covers sqrt(r * r + b * b) for each radian, so this moves
                            // about 2.3 along it. At r = 1.2 and b = 0.38 the turn is about 1.83
                            // radians, and it shrinks as the arm widens.
                            theta += 2.3 / std::sqrt(r * r + b * b);
                        }
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

void Stairs(Candidates& out) {
    for (int steps = 5; steps <= 10; ++steps) {
        for (int width = 2; width <= 5; ++width) {
            for (int kind = 0; kind < 3; ++kind) {
                for (int walls = 0; walls < 2; ++walls) {
                    Shape s;
                    const char* names[] = {"stairs", "stairs up and down", "stairs round a corner"};
                    s.Family = kind == 1 ? "mountain stairs" : "stairs";
                    s.Variant = Fmt("%.0f steps, %.0f wide", steps, width) + std::string(", ") + names[kind] +
                                (walls ? ", side walls" : "");
                    const double run = kStep, rise = 2.0;
                    // Builds one step: i is its place along the flight and h its level, kept apart
                    // so that a flight can go down or start part way up.
                    auto step = [&](const glm::dvec3& base, const glm::dvec3& along, const glm::dvec3& across, int i,
                                    int h) {
                        for (int w = 0; w < width; ++w) {
                            s.Add(base + along * (i * run) + across * (w * kStep) + glm::dvec3(0, h * rise, 0),
                                  {0, 1, 0}, along);
                        }
                        if (walls) {
                            // Fills both sides from the ground to just under the step, so a step
                            // at level 0 gets no wall.
                            for (int j = 0; j < h; ++j) {
                                for (int side : {0, width - 1}) {
                                    // Side tiles face away from the stairs. Both sides are
                                    // distinct places because width starts at 2.
                                    const glm::dvec3 n = side == 0 ? -across : across;
                                    s.Add(
                                        base + along * (i * run) + across * (side * kStep) + glm::dvec3(0, j * rise, 0),
                                        n);
                                }
                            }
                        }
                    };
                    if (kind == 0) {
                        for (int i = 0; i < steps; ++i) step({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, i, i);
                    } else if (kind == 1) {
                        // Climbs, then comes down without repeating the top step: five steps give
                        // nine places at levels 0, 1, 2, 3, 4, 3, 2, 1, 0.
                        for (int i = 0; i < 2 * steps - 1; ++i)
                            step({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, i, i < steps ? i : 2 * steps - 2 - i);
                    } else {
                        // With an odd count the extra step goes to the first flight: five steps
                        // split into three and two.
                        const int first = (steps + 1) / 2;
                        for (int i = 0; i < first; ++i) step({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, i, i);
                        // The second flight runs along +z and spreads its width towards -x, so its
                        // base is the far edge in x. Its first step begins one kStep past the
                        // width of the first flight.
                        const glm::dvec3 corner(first * run + (width - 1) * kStep, 0, (width - 1) * kStep + kStep);
                        // The level carries on from the first flight: with five steps it has
                        // levels 0 to 2 and this one 3 and 4.
                        for (int i = 0; i < steps - first; ++i) step(corner, {0, 0, 1}, {-1, 0, 0}, i, first + i);
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

// Wavy sheets: a wall rippling in and out, or a flag on a pole.
void Waves(Candidates& out) {
    for (int cols = 7; cols <= 10; ++cols) {
        for (int rows = 3; rows <= 8; ++rows) {
            for (double amp : {1.2, 2.0}) {
                for (int kind = 0; kind < 3; ++kind) {
                    Shape s;
                    const char* names[] = {"wave wall", "flag", "ripple"};
                    s.Family = names[kind];
                    s.Variant = Fmt("%.0f x %.0f, swing %.1f", cols, rows, amp);
                    // The sheet is cols * 2.4 wide and the wavelength is that divided by 1.2, so
                    // about 1.2 waves fit whatever the number of columns. Seven columns give a
                    // wavelength of 14.
                    const double k = 2.0 * kPi / (cols * 2.4 / 1.2);
                    for (int r = 0; r < rows; ++r) {
                        for (int c = 0; c < cols; ++c) {
                            const double x = c * 2.4;
                            if (kind == 2) {
                                // A horizontal sheet rising and falling like water.
                                const double z = r * 2.4;
                                const double y = amp * std::sin(k * x) * std::cos(k * z * 0.8);
                                const double dydx = amp * k * std::cos(k * x) * std::cos(k * z * 0.8);
                                const double dydz = -amp * k * 0.8 * std::sin(k * x) * std::sin(k * z * 0.8);
                                // The slopes in x and z give the upward normal of the surface,
                                // (-dydx, 1, -dydz), so each tile lies along the water at its own
                                // point.
                                s.Add({x, y, z}, glm::normalize(glm::dvec3(-dydx, 1.0, -dydz)), {0, 0, 1});
                            } else {
                                // Each row of a flag is 0.35 radians ahead of the one below, so
                                // its folds slant; the wave wall has the same curve in each row.
                                const double phase = kind == 1 ? r * 0.35 : 0.0;
                                const double z = amp * std::sin(k * x + phase);
                                const double dzdx = amp * k * std::cos(k * x + phase);
                                const double y = r * kStep;
                                // The normal (dzdx, 0, -1) is at right angles to the curve's
                                // direction (1, 0, dzdx) and points to the front, so tiles turn
                                // with the ripple but stay upright.
                                s.Add({x, y, z}, glm::normalize(glm::dvec3(dzdx, 0.0, -1.0)));
                            }
                        }
                    }
                    if (kind == 1) {
                        // The pole stands just left of the first column, from three tiles below
                        // the flag up to its top row.
                        for (double y = -kStep * 3; y < rows * kStep; y += kStep) s.AddFront({-2.3, y, 0.0});
                    }
                    out.push_back(std::move(s));
                }
            }
        }
    }
}

}  // namespace

// Each call appends its shapes to out, so this order is their order among the candidates.
void AddSpiralFamilies(Candidates& out) {
    Helices(out);
    FlatSpirals(out);
    Stairs(out);
    Waves(out);
}

}  // namespace levelgen
