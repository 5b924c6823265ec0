// The face pictures: every picture the board asks for exists in both looks, the faces of
// one style can be told apart, and the selected look stands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>

#include "AssetSupport.h"

using namespace assets;

namespace {

// Pictures are loaded once; the suite compares each with many others.
const Picture& picture(const std::string& rel) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(rel);
    if (it == cache.end()) it = cache.emplace(rel, loadPng(rel)).first;
    return it->second;
}

bool opaque(const Picture& p) {
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255) return false;
    return true;
}

}  // namespace

// 192 pixels: sharp on a tile at the closest zoom.
TEST(FacePictures, EveryFaceOfEveryStyleIsAnOpaque192Square) {
    int found = 0;
    for (const std::string& look : lookFolders()) {
        for (const std::string& style : styleFolders())
            for (const std::string& name : faceNames(style)) {
                const Picture& p = picture(facePath(look, style, name));
                ASSERT_EQ(p.w, 192) << facePath(look, style, name);
                ASSERT_EQ(p.h, 192) << facePath(look, style, name);
                EXPECT_TRUE(opaque(p)) << facePath(look, style, name) << " has transparent pixels";
                ++found;
            }
        const Picture& body = picture(facePath(look, "Mahjong", "mjpng_xx"));
        ASSERT_EQ(body.w, 192) << look << " body";
        EXPECT_TRUE(opaque(body));
        ++found;
    }
    EXPECT_EQ(found, 102 + 1);
    EXPECT_FALSE(std::filesystem::exists(path("Cells/Material/Mask"))) << "the selected look has no pictures";
}

// At 16 x 16 a picture is roughly what a player sees of a far tile. Two faces of a style
// must differ there in several cells by a plain step of colour: an accidental duplicate
// or a near copy has none, while the closest real pair (two and three characters, one
// stroke apart) differs in about ten.
TEST(FacePictures, FacesOfOneStyleDifferClearlyWhenSmall) {
    constexpr int kMinCells = 6;
    constexpr float kLevels = 32.0f;
    for (const std::string& look : lookFolders())
        for (const std::string& style : styleFolders()) {
            std::vector<std::string> names = faceNames(style);
            std::vector<std::vector<float>> thumbs;
            for (const std::string& n : names) thumbs.push_back(thumbnail(picture(facePath(look, style, n)), 16));
            for (size_t a = 0; a < names.size(); ++a)
                for (size_t b = a + 1; b < names.size(); ++b)
                    EXPECT_GE(differingCells(thumbs[a], thumbs[b], kLevels), kMinCells)
                        << look << "/" << style << ": " << names[a] << " and " << names[b] << " look alike";
        }
}

// Ink colours inside the border, classified roughly: the suits must look like their suits,
// which also catches a face mapped to the wrong glyph.
struct Inks {
    int red = 0, green = 0, blue = 0, dark = 0;
    int redLow = 0, darkHigh = 0;  // red in the lower half, dark ink in the upper half
};

// The suited faces and the winds carry an index in the top left corner, coloured by number rather
// than by suit: `skipIndex` leaves that corner out.
constexpr int kIndexCorner = 80;  // pixels from the top left

Inks inks(const Picture& p, bool skipIndex = false) {
    Inks k;
    for (int y = 16; y < p.h - 16; ++y)
        for (int x = 16; x < p.w - 16; ++x) {
            if (skipIndex && x < kIndexCorner && y < kIndexCorner) continue;
            int r = p.at(x, y)[0], g = p.at(x, y)[1], b = p.at(x, y)[2];
            if (r > g + 70 && r > b + 70) {
                ++k.red;
                if (y > p.h / 2) ++k.redLow;
            } else if (g > r + 40 && g > b + 15) {
                ++k.green;
            } else if (b > r + 50 && b > g + 20) {
                ++k.blue;
            } else if (r + g + b < 200) {
                ++k.dark;
                if (y < p.h / 2) ++k.darkHigh;
            }
        }
    return k;
}

TEST(FacePictures, MahjongFacesAreColouredByTheirSuit) {
    const Inks one = inks(picture(facePath("Normal", "Mahjong", "mjpng_w1")), true);
    for (int i = 1; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        Inks w = inks(picture(facePath("Normal", "Mahjong", "mjpng_w" + n)), true);
        EXPECT_GT(w.redLow, 200) << "character " << n << ": red wan sign expected below";
        EXPECT_GT(w.darkHigh, 150) << "character " << n << ": dark numeral expected above";
        // Only the sign is red, and it is the same on every character face.
        EXPECT_NEAR(w.red, one.red, one.red / 8) << "character " << n;
        Inks c = inks(picture(facePath("Normal", "Mahjong", "mjpng_c" + n)), true);
        EXPECT_GT(c.blue + c.green + c.red, 300) << "dot " << n;
        EXPECT_LT(c.dark, 60) << "dot " << n << ": dots are coloured, not ink";
        Inks t = inks(picture(facePath("Normal", "Mahjong", "mjpng_t" + n)), true);
        EXPECT_GT(t.green + t.red + t.blue, 200) << "bamboo " << n;
        EXPECT_LT(t.dark, 60) << "bamboo " << n << ": sticks are coloured, not ink";
        // Mostly green but for the red six and the blue nine, which stand out from the seven.
        if (i != 6 && i != 9) {
            EXPECT_GT(t.green, t.red) << "bamboo " << n;
        }
        if (i != 9) {
            EXPECT_LT(t.blue, 20) << "bamboo " << n << ": only the nine has blue sticks";
        }
    }
    for (const char* wind : {"ee", "ss", "ww", "nn"}) {
        const Picture& p = picture(facePath("Normal", "Mahjong", std::string("mjpng_") + wind));
        // Plain ink but for the index in the corner.
        Inks k = inks(p, true);
        EXPECT_GT(k.dark, 300) << wind;
        EXPECT_LT(k.red + k.green + k.blue, 40) << wind << ": winds are plain ink";
    }
    Inks red = inks(picture(facePath("Normal", "Mahjong", "mjpng_cc")));
    Inks green = inks(picture(facePath("Normal", "Mahjong", "mjpng_ff")));
    Inks white = inks(picture(facePath("Normal", "Mahjong", "mjpng_bb")));
    EXPECT_GT(red.red, 300);
    EXPECT_GT(green.green, 300);
    EXPECT_GT(white.blue, 300);
    EXPECT_LT(red.green + red.blue, 40);
    EXPECT_LT(green.red + green.blue, 40);
    EXPECT_LT(white.red + white.green, 40);
}

namespace {

struct Blob {
    int x0, y0, x1, y1;
};

// Separate shapes of ink inside the border (anything clearly not ivory), but for the corner index.
std::vector<Blob> blobs(const Picture& p) {
    const int m = 12;
    auto ink = [&](int x, int y) {
        const uint8_t* c = p.at(x, y);
        int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
        return hi - lo > 90 || c[0] + c[1] + c[2] < 360;
    };
    std::vector<int> seen(size_t(p.w) * size_t(p.h), 0);
    std::vector<Blob> out;
    for (int y = m; y < p.h - m; ++y)
        for (int x = m; x < p.w - m; ++x) {
            if (seen[size_t(y) * size_t(p.w) + size_t(x)] || !ink(x, y) || (x < kIndexCorner && y < kIndexCorner))
                continue;
            Blob b{x, y, x, y};
            int area = 0;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[size_t(y) * size_t(p.w) + size_t(x)] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++area;
                b = {std::min(b.x0, px), std::min(b.y0, py), std::max(b.x1, px), std::max(b.y1, py)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int qx = px + dx, qy = py + dy;
                        if (qx < m || qy < m || qx >= p.w - m || qy >= p.h - m) continue;
                        if (qx < kIndexCorner && qy < kIndexCorner) continue;
                        int& s = seen[size_t(qy) * size_t(p.w) + size_t(qx)];
                        if (!s && ink(qx, qy)) {
                            s = 1;
                            stack.push_back({qx, qy});
                        }
                    }
            }
            if (area >= 6) out.push_back(b);  // specks of anti-aliasing are not shapes
        }
    return out;
}

int outermost(const std::vector<Blob>& bs) {
    int n = 0;
    for (size_t i = 0; i < bs.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < bs.size(); ++j)
            inside = inside || (i != j && bs[i].x0 >= bs[j].x0 && bs[i].y0 >= bs[j].y0 && bs[i].x1 <= bs[j].x1 &&
                                bs[i].y1 <= bs[j].y1);
        n += inside ? 0 : 1;
    }
    return n;
}

int tall(const std::vector<Blob>& bs) {
    int n = 0;
    for (const Blob& b : bs) n += (b.y1 - b.y0 + 1) >= 2 * (b.x1 - b.x0 + 1) ? 1 : 0;
    return n;
}

}  // namespace

// Each numbered face shows its number of dots or sticks, so no face id is drawn with the
// glyph of another. (Eight and nine dots, the one-bamboo bird and the eight-bamboo W
// shapes touch or merge at this size and are left out.)
TEST(FacePictures, NumberedMahjongFacesShowTheirCount) {
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(outermost(blobs(picture(facePath("Normal", "Mahjong", "mjpng_c" + std::to_string(n))))), n)
            << n << " dots";
    for (int n : {2, 3, 4, 5, 6, 7, 9})
        EXPECT_EQ(tall(blobs(picture(facePath("Normal", "Mahjong", "mjpng_t" + std::to_string(n))))), n)
            << n << " bamboo sticks";
    // The characters share their sign at the bottom and differ in the large numeral above it.
    std::vector<float> lower1;
    for (int n = 1; n <= 9; ++n) {
        const Picture& p = picture(facePath("Normal", "Mahjong", "mjpng_w" + std::to_string(n)));
        Picture bottom = p;
        const int top = p.h * 7 / 10;
        bottom.h = p.h - top;
        bottom.rgba.assign(p.rgba.begin() + long(size_t(top) * size_t(p.w) * 4), p.rgba.end());
        std::vector<float> t = thumbnail(bottom, 16);
        if (n == 1) lower1 = t;
        EXPECT_LT(difference(t, lower1), 6.0f) << "character " << n << " lacks the shared wan sign";
    }
}

namespace {

// A face as a player sees it on a phone (a tile is about 44 to 72 pixels across): the picture
// reduced to 44 x 44 by area, softened by a pixel as the screen's filtering does, in CIELAB so
// that a step means the same to the eye in every colour, without the border all faces share.
struct Seen {
    static constexpr int kPx = 44, kMargin = 4, kInner = kPx - 2 * kMargin;
    std::vector<float> lab;  // kInner * kInner * 3
};

std::vector<float> reduced(const Picture& p, int n) {
    // Area-weighted box filter for any ratio of sizes.
    std::vector<float> out(size_t(n) * size_t(n) * 3, 0.0f);
    const float k = float(p.w) / float(n);
    for (int ty = 0; ty < n; ++ty)
        for (int tx = 0; tx < n; ++tx) {
            const float x0 = tx * k, x1 = x0 + k, y0 = ty * k, y1 = y0 + k;
            float sum[3] = {0, 0, 0}, area = 0;
            for (int y = int(y0); y < int(std::ceil(y1)) && y < p.h; ++y)
                for (int x = int(x0); x < int(std::ceil(x1)) && x < p.w; ++x) {
                    const float wx = std::min(x1, float(x + 1)) - std::max(x0, float(x));
                    const float wy = std::min(y1, float(y + 1)) - std::max(y0, float(y));
                    const float w = wx * wy;
                    for (int c = 0; c < 3; ++c) sum[c] += w * p.at(x, y)[c];
                    area += w;
                }
            for (int c = 0; c < 3; ++c) out[(size_t(ty) * size_t(n) + size_t(tx)) * 3 + size_t(c)] = sum[c] / area;
        }
    return out;
}

std::vector<float> blurred(const std::vector<float>& img, int n, float sigma) {
    const int r = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * r + 1));
    float total = 0;
    for (int i = -r; i <= r; ++i) total += kernel[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    for (float& v : kernel) v /= total;
    auto pass = [&](const std::vector<float>& in, bool horizontal) {
        std::vector<float> out(in.size(), 0.0f);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                for (int i = -r; i <= r; ++i) {
                    const int sx = std::clamp(horizontal ? x + i : x, 0, n - 1),
                              sy = std::clamp(horizontal ? y : y + i, 0, n - 1);
                    for (int c = 0; c < 3; ++c)
                        out[(size_t(y) * size_t(n) + size_t(x)) * 3 + size_t(c)] +=
                            kernel[size_t(i + r)] * in[(size_t(sy) * size_t(n) + size_t(sx)) * 3 + size_t(c)];
                }
        return out;
    };
    return pass(pass(img, true), false);
}

void toLab(const float* rgb, float* lab) {
    float lin[3];
    for (int c = 0; c < 3; ++c) {
        const float v = rgb[c] / 255.0f;
        lin[c] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    }
    const float xyz[3] = {(0.4124f * lin[0] + 0.3576f * lin[1] + 0.1805f * lin[2]) / 0.9505f,
                          0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2],
                          (0.0193f * lin[0] + 0.1192f * lin[1] + 0.9505f * lin[2]) / 1.089f};
    float f[3];
    for (int c = 0; c < 3; ++c) f[c] = xyz[c] > 0.008856f ? std::cbrt(xyz[c]) : 7.787f * xyz[c] + 16.0f / 116.0f;
    lab[0] = 116 * f[1] - 16;
    lab[1] = 500 * (f[0] - f[1]);
    lab[2] = 200 * (f[1] - f[2]);
}

// `softening` is the blur in pixels of the 44-pixel view: 1 for the screen's own filtering; about
// 3 leaves only what a glance takes in, the outline and the main colours, and loses the detail.
Seen seen(const Picture& p, float softening) {
    const std::vector<float> soft = blurred(reduced(p, Seen::kPx), Seen::kPx, softening);
    Seen s;
    s.lab.resize(size_t(Seen::kInner) * Seen::kInner * 3);
    for (int y = 0; y < Seen::kInner; ++y)
        for (int x = 0; x < Seen::kInner; ++x)
            toLab(&soft[(size_t(y + Seen::kMargin) * Seen::kPx + size_t(x + Seen::kMargin)) * 3],
                  &s.lab[(size_t(y) * Seen::kInner + size_t(x)) * 3]);
    return s;
}

// The face turned by a quarter turn clockwise: a cube can show its face any way up.
Seen quarterTurned(const Seen& s) {
    constexpr int n = Seen::kInner;
    Seen t = s;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (size_t c = 0; c < 3; ++c)
                t.lab[(size_t(x) * n + size_t(n - 1 - y)) * 3 + c] = s.lab[(size_t(y) * n + size_t(x)) * 3 + c];
    return t;
}

// Root mean square colour difference (CIELAB delta E) of two seen faces.
float deltaE(const Seen& a, const Seen& b) {
    double sum = 0;
    for (size_t i = 0; i < a.lab.size(); i += 3) {
        const double dl = a.lab[i] - b.lab[i], da = a.lab[i + 1] - b.lab[i + 1], db = a.lab[i + 2] - b.lab[i + 2];
        sum += dl * dl + da * da + db * db;
    }
    return float(std::sqrt(sum / double(a.lab.size() / 3)));
}

// Faces that players mixed up at play size, by style: each must stand apart from the others of
// its group by more than any two faces must. (The characters six and eight, seven and nine are
// told apart by their corner index, checked below.)
const std::map<std::string, std::vector<std::vector<std::string>>>& mixedUp() {
    static const std::map<std::string, std::vector<std::vector<std::string>>> groups = {
        {"Mahjong", {{"mjpng_c8", "mjpng_c9"}, {"mjpng_c4", "mjpng_c6"}, {"mjpng_t6", "mjpng_t7", "mjpng_t9"}}},
        // milk, shaved ice and bubble tea; kiwi, avocado and coconut; custard pudding and pie
        {"Fruit",
         {{"frpng_27", "frpng_02", "frpng_17"}, {"frpng_16", "frpng_18", "frpng_15"}, {"frpng_13", "frpng_36"}}},
        // the pink flowers (blossom, tulip, lotus, hibiscus); rose and wilted rose; tanabata tree and
        // pine decoration; maple and fallen leaf
        {"Plant",
         {{"plmat_01", "plmat_06", "plmat_07", "plmat_03"},
          {"plmat_02", "plmat_10"},
          {"plmat_26", "plmat_27"},
          {"plmat_22", "plmat_23"}}},
    };
    return groups;
}

bool sameGroup(const std::string& style, const std::string& a, const std::string& b) {
    for (const std::vector<std::string>& g : mixedUp().at(style))
        if (std::count(g.begin(), g.end(), a) && std::count(g.begin(), g.end(), b)) return true;
    return false;
}

}  // namespace

// Two faces of a style differ clearly when, at 44 pixels, what differs between them is a large
// share of what the faces show over the plain tile, however either is turned. Two views:
// - detail (the screen's softening): the difference of the two divided by the smaller of their
//   differences from the blank tile. One numeral on an otherwise equal character face, or two
//   round red fruits, come to 0.3 to 0.6; faces a player tells apart at a glance are above 0.7.
// - outline and main colour (softened so far that strokes, dots and small parts melt): the
//   difference divided by the larger of the two faces' differences from the blank tile, so that
//   a faint face does not pass for different from everything. Characters that only their numeral
//   told apart came down to 0.33, and the faces players mixed up to 0.43 to 0.58: every pair
//   must reach 0.44, those once mixed up 0.6.
TEST(FacePictures, EveryPairOfFacesOfAStyleDiffersClearlyAtPhoneSizeAnyWayUp) {
    struct View {
        const char* what;
        float softening, minShare, minShareMixedUp;
        bool overLarger;
    };
    constexpr View kViews[] = {{"in detail", 1.0f, 0.7f, 0.7f, false},
                               {"in outline and main colour", 3.0f, 0.44f, 0.6f, true}};
    for (const View& view : kViews) {
        const Seen blank = seen(picture(facePath("Normal", "Mahjong", "mjpng_xx")), view.softening);
        for (const std::string& style : styleFolders()) {
            const std::vector<std::string> names = faceNames(style);
            std::vector<std::array<Seen, 4>> faces;  // by quarter turns
            std::vector<float> ink;
            for (const std::string& n : names) {
                std::array<Seen, 4> turns;
                turns[0] = seen(picture(facePath("Normal", style, n)), view.softening);
                for (size_t q = 1; q < 4; ++q) turns[q] = quarterTurned(turns[q - 1]);
                faces.push_back(turns);
                ink.push_back(deltaE(turns[0], blank));
            }
            for (size_t a = 0; a < names.size(); ++a)
                for (size_t b = a + 1; b < names.size(); ++b) {
                    const bool mixed = sameGroup(style, names[a], names[b]);
                    const float minShare = mixed ? view.minShareMixedUp : view.minShare;
                    const float base = view.overLarger ? std::max(ink[a], ink[b]) : std::min(ink[a], ink[b]);
                    for (size_t q = 0; q < 4; ++q) {
                        const float share = deltaE(faces[a][0], faces[b][q]) / base;
                        EXPECT_GE(share, minShare)
                            << style << ": " << names[a] << " and " << names[b] << (mixed ? " (once mixed up)" : "")
                            << " turned by " << q * 90 << " degrees differ " << view.what << " by a share of " << share
                            << " only";
                    }
                }
        }
    }
}

namespace {

// How far a pixel of a seen face is from the plain tile, 0 (tile) to 1 (clear ink).
float inkAt(const Seen& s, const Seen& blank, size_t i, float full) {
    const float d =
        std::hypot(s.lab[i] - blank.lab[i], s.lab[i + 1] - blank.lab[i + 1], s.lab[i + 2] - blank.lab[i + 2]);
    return std::clamp(d / full, 0.0f, 1.0f);
}

// The main colour of a face: the mean colour of its ink, wherever it lies.
std::array<float, 3> mainColour(const Seen& s, const Seen& blank) {
    std::array<double, 3> sum{};
    double weight = 0;
    for (size_t i = 0; i < s.lab.size(); i += 3) {
        const double k = inkAt(s, blank, i, 40.0f);
        for (size_t c = 0; c < 3; ++c) sum[c] += k * s.lab[i + c];
        weight += k;
    }
    return {float(sum[0] / weight), float(sum[1] / weight), float(sum[2] / weight)};
}

// Where a face has ink, whatever its colour, as a grey picture of the same size.
Seen silhouette(const Seen& s, const Seen& blank) {
    Seen out = s;
    for (size_t i = 0; i < s.lab.size(); i += 3)
        out.lab[i] = out.lab[i + 1] = out.lab[i + 2] = inkAt(s, blank, i, 20.0f);
    return out;
}

// The share of the larger silhouette that the two do not have in common.
float outlineApart(const Seen& a, const Seen& b) {
    double differ = 0, inkA = 0, inkB = 0;
    for (size_t i = 0; i < a.lab.size(); i += 3) {
        differ += std::fabs(a.lab[i] - b.lab[i]);
        inkA += a.lab[i];
        inkB += b.lab[i];
    }
    return float(differ / std::max(inkA, inkB));
}

}  // namespace

// What a glance takes in is where a face has ink and the colour of that ink. The faces once mixed
// up must differ in one of the two, not only in how their parts are laid out: six, seven and nine
// bamboos, with no index and the same green and red sticks, came to main colours 9 to 21 apart
// and outlines at most a quarter apart; the recoloured fruit and flowers differ by 23 and more, or
// have outlines a third apart (milk and bubble tea, the tanabata tree and the pine decoration).
// The main colour is the same however the face is turned; the outline must differ at every
// quarter turn.
TEST(FacePictures, FacesOnceMixedUpDifferInOutlineOrMainColourAtAGlance) {
    constexpr float kMinColour = 22.0f, kMinOutline = 0.3f;
    const Seen blank = seen(picture(facePath("Normal", "Mahjong", "mjpng_xx")), 1.0f);
    const Seen blankSoft = seen(picture(facePath("Normal", "Mahjong", "mjpng_xx")), 3.0f);
    for (const auto& [style, groups] : mixedUp())
        for (const std::vector<std::string>& group : groups)
            for (size_t a = 0; a < group.size(); ++a)
                for (size_t b = a + 1; b < group.size(); ++b) {
                    const Picture& pa = picture(facePath("Normal", style, group[a]));
                    const Picture& pb = picture(facePath("Normal", style, group[b]));
                    const std::array<float, 3> ca = mainColour(seen(pa, 1.0f), blank),
                                               cb = mainColour(seen(pb, 1.0f), blank);
                    const float colour = std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]);
                    const Seen sa = silhouette(seen(pa, 3.0f), blankSoft);
                    Seen sb = silhouette(seen(pb, 3.0f), blankSoft);
                    float outline = outlineApart(sa, sb);
                    for (int q = 1; q < 4; ++q) outline = std::min(outline, outlineApart(sa, sb = quarterTurned(sb)));
                    EXPECT_TRUE(colour >= kMinColour || outline >= kMinOutline)
                        << style << ": " << group[a] << " and " << group[b] << " differ in main colour by " << colour
                        << " and in outline by a share of " << outline << " only";
                }
}

// Players who do not read the characters tell the character faces and the winds apart by the
// index in their top left corner, and dots or bamboos of nearby counts too: a badge whose colour
// differs from one face to the next among those of its shape (a disc on the characters and the
// winds, a square on the dots, a hexagon on the bamboos). So a six turned over is no nine.
TEST(FacePictures, SuitedFacesAndWindsCarryIndicesOfDistinctColours) {
    auto indexColour = [](const Picture& p) {
        // A ring inside the badge, clear of the sign cut out of its middle.
        const float cx = 29.0f * float(p.w) / 128.0f, r0 = 16.0f * float(p.w) / 128.0f,
                    r1 = 19.0f * float(p.w) / 128.0f;
        std::array<float, 3> sum{};
        int n = 0;
        for (int y = 0; y < p.h / 2; ++y)
            for (int x = 0; x < p.w / 2; ++x) {
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cx);
                if (d < r0 || d > r1) continue;
                for (size_t c = 0; c < 3; ++c) sum[c] += float(p.at(x, y)[c]);
                ++n;
            }
        std::array<float, 3> rgb{}, lab{};
        for (size_t c = 0; c < 3; ++c) rgb[c] = sum[c] / float(n);
        toLab(rgb.data(), lab.data());
        return lab;
    };
    auto apart = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    const std::array<float, 3> ivory = indexColour(picture(facePath("Normal", "Mahjong", "mjpng_xx")));
    const std::vector<std::vector<std::string>> groups = {{"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"},
                                                          {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"},
                                                          {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"},
                                                          {"ee", "ss", "ww", "nn"}};
    for (const std::vector<std::string>& group : groups) {
        std::vector<std::array<float, 3>> colours;
        for (const std::string& g : group) {
            colours.push_back(indexColour(picture(facePath("Normal", "Mahjong", "mjpng_" + g))));
            EXPECT_GT(apart(colours.back(), ivory), 30.0f) << g << " has no coloured index";
        }
        for (size_t a = 0; a < group.size(); ++a)
            for (size_t b = a + 1; b < group.size(); ++b)
                EXPECT_GT(apart(colours[a], colours[b]), 25.0f)
                    << group[a] << " and " << group[b] << " have indices of nearly the same colour";
    }
}
