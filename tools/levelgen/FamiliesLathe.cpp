// Turned shapes: a profile from bottom to top swept round the vertical axis.
#include "Shape.h"

#include <cstdio>

namespace levelgen {

namespace {

using Profile = std::vector<glm::dvec2>;

// Pairs a name with a function that builds a profile, a list of (radius, height) points running
// upward, for a given R and H. AddLatheFamilies calls each function over a range of radii and
// heights and hands the points to AddLathe, which fills the shape.
struct LatheFamily {
    const char* Name;
    Profile (*Make)(double R, double H);
};

// The profiles, in units of the widest radius R and the height H. A profile starting or
// ending on the axis closes the shape there; the others stay open.
Profile Vase(double R, double H) { return {{0, 0}, {0.5 * R, 0}, {R, 0.35 * H}, {0.55 * R, 0.8 * H}, {0.8 * R, H}}; }
// The stem radius 2.4 is fixed and does not grow with R. Both ends lie off the axis, so foot and
// rim stay open.
Profile Goblet(double R, double H) {
    return {{0.6 * R, 0}, {2.4, 0.2 * H}, {2.4, 0.4 * H}, {0.85 * R, 0.6 * H}, {R, H}};
}
// The waist stays 2.5 whatever R is; the points on the axis close both ends flat.
Profile Hourglass(double R, double H) {
    return {{0, 0}, {R, 0}, {R, 0.1 * H}, {2.5, 0.5 * H}, {R, 0.9 * H}, {R, H}, {0, H}};
}
Profile Gem(double R, double H) { return {{0, 0}, {R, 0.6 * H}, {0.6 * R, H}, {0, H}}; }
Profile SpinningTop(double R, double H) { return {{0, 0}, {R, 0.45 * H}, {0.3 * R, 0.85 * H}, {0, H}}; }
Profile Bell(double R, double H) {
    return {{R, 0}, {0.8 * R, 0.15 * H}, {0.62 * R, 0.55 * H}, {0.45 * R, 0.9 * H}, {0, H}};
}
Profile Egg(double R, double H) {
    Profile p;
    for (int i = 0; i <= 24; ++i) {
        const double t = kPi * i / 24.0;
        // The factor falls from 1 at the bottom to 0.82 at the top and is 0.91 halfway up, so the
        // egg is a little slimmer than R at its widest.
        const double squash = 1.0 - 0.18 * (1.0 - std::cos(t)) / 2.0;  // narrower toward the top
        p.push_back({R * std::sin(t) * squash, H * (1.0 - std::cos(t)) / 2.0});
    }
    return p;
}
Profile Onion(double R, double H) {
    return {{0.8 * R, 0}, {0.8 * R, 0.3 * H}, {R, 0.5 * H}, {0.55 * R, 0.78 * H}, {0, H}};
}
// Closed flat at the base and open at the neck, whose radius does not scale with R.
Profile Bottle(double R, double H) { return {{0, 0}, {R, 0}, {R, 0.55 * H}, {2.4, 0.82 * H}, {2.4, H}}; }
Profile Mushroom(double R, double H) {
    Profile p = {{2.4, 0}, {2.4, 0.45 * H}, {R, 0.45 * H}};
    // A quarter ellipse from the brim to the axis. It starts at 1 because step 0 would repeat the
    // brim point (R, 0.45 * H).
    for (int i = 1; i <= 12; ++i) {
        const double t = 0.5 * kPi * i / 12.0;
        p.push_back({R * std::cos(t), 0.45 * H + 0.55 * H * std::sin(t)});
    }
    return p;
}
Profile Saucer(double R, double H) {
    return {{0, 0}, {0.4 * R, 0}, {R, 0.3 * H}, {0.5 * R, 0.55 * H}, {0.45 * R, 0.85 * H}, {0, H}};
}
Profile Cone(double R, double H) { return {{0, 0}, {R, 0}, {0, H}}; }
Profile Pawn(double R, double H) {
    Profile p = {{R, 0}, {0.5 * R, 0.2 * H}, {2.4, 0.5 * H}, {0.5 * R, 0.62 * H}};
    // From R = 4.8 up this equals 0.5 * R, so the head begins exactly at the last point above; a
    // smaller R would add a ledge out to 2.4.
    const double rb = std::max(0.5 * R, 2.4);
    for (int i = 1; i <= 8; ++i) {
        const double t = 0.5 * kPi * i / 8.0;
        p.push_back({rb * std::cos(t), 0.62 * H + 0.38 * H * std::sin(t)});
    }
    return p;
}
Profile Lantern(double R, double H) {
    return {{0, 0}, {0.55 * R, 0.05 * H}, {R, 0.3 * H}, {R, 0.7 * H}, {0.55 * R, 0.95 * H}, {0, H}};
}

const LatheFamily kFamilies[] = {
    {"vase", Vase},
    {"goblet", Goblet},
    {"hourglass", Hourglass},
    {"gem", Gem},
    {"spinning top", SpinningTop},
    {"bell", Bell},
    {"egg", Egg},
    {"onion dome", Onion},
    {"bottle", Bottle},
    {"mushroom", Mushroom},
    {"saucer", Saucer},
    {"cone", Cone},
    {"chess pawn", Pawn},
    {"lantern", Lantern},
};

}  // namespace

// Twelve radii, eleven heights, two ring spacings and two stagger settings make 528 shapes per
// family, so one more table entry or loop value adds many candidates.
void AddLatheFamilies(Candidates& out) {
    for (const LatheFamily& f : kFamilies) {
        // The limit sits just above 10.5 so that the last radius is included; the height loop does
        // the same for 19.
        for (double R = 5.0; R <= 10.51; R += 0.5) {
            for (double H = 9.0; H <= 19.01; H += 1.0) {
                for (double spacing : {kStep, 2.4}) {
                    for (int stagger = 0; stagger < 2; ++stagger) {
                        Shape s;
                        s.Family = f.Name;
                        char buf[96];
                        std::snprintf(buf, sizeof buf, "radius %.1f, height %.0f, rings %.1f apart%s", R, H, spacing,
                                      stagger ? ", staggered" : "");
                        s.Variant = buf;
                        // Staggered shapes also get 2.3 instead of 2.4, so the two variants differ
                        // in more than the flag.
                        AddLathe(s, f.Make(R, H), spacing, stagger ? 2.3 : 2.4, stagger == 1);
                        out.push_back(std::move(s));
                    }
                }
            }
        }
    }
}

}  // namespace levelgen
