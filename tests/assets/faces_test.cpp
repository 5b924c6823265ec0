// The face pictures: every picture the board asks for exists in both looks, the faces of
// one style can be told apart, and the selected look stands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST(FacePictures, EveryFaceOfEveryStyleAndLookIsAnOpaque128Square) {
  int found = 0;
  for (const std::string& look : lookFolders()) {
    for (const std::string& style : styleFolders())
      for (const std::string& name : faceNames(style)) {
        const Picture& p = picture(facePath(look, style, name));
        ASSERT_EQ(p.w, 128) << facePath(look, style, name);
        ASSERT_EQ(p.h, 128) << facePath(look, style, name);
        EXPECT_TRUE(opaque(p)) << facePath(look, style, name) << " has transparent pixels";
        ++found;
      }
    const Picture& body = picture(facePath(look, "Mahjong", "mjpng_xx"));
    ASSERT_EQ(body.w, 128) << look << " body";
    EXPECT_TRUE(opaque(body));
    ++found;
  }
  EXPECT_EQ(found, 102 * 2 + 2);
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

TEST(FacePictures, MaskedLookIsClearlyWarmerThanNormal) {
  auto warmth = [](const Picture& p) {
    double s = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) s += double(p.rgba[i]) - double(p.rgba[i + 2]);
    return s / double(p.rgba.size() / 4);
  };
  for (const std::string& style : styleFolders()) {
    std::vector<std::string> names = faceNames(style);
    names.push_back("mjpng_xx");
    for (const std::string& n : names) {
      if (n == "mjpng_xx" && style != "Mahjong") continue;
      const Picture& normal = picture(facePath("Normal", style, n));
      const Picture& masked = picture(facePath("Mask", style, n));
      ASSERT_EQ(normal.w, masked.w) << n;
      float d = difference(thumbnail(normal, 16), thumbnail(masked, 16));
      EXPECT_GE(d, 25.0f) << style << "/" << n << ": masked look too close to normal";
      EXPECT_GE(warmth(masked) - warmth(normal), 40.0) << style << "/" << n << ": masked look not warm enough";
    }
  }
}

// Ink colours inside the border, classified roughly: the suits must look like their suits,
// which also catches a face mapped to the wrong glyph.
struct Inks {
  int red = 0, green = 0, blue = 0, dark = 0;
  int redLow = 0, darkHigh = 0;  // red in the lower half, dark ink in the upper half
};

Inks inks(const Picture& p) {
  Inks k;
  for (int y = 16; y < p.h - 16; ++y)
    for (int x = 16; x < p.w - 16; ++x) {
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
  const Inks one = inks(picture(facePath("Normal", "Mahjong", "mjpng_w1")));
  for (int i = 1; i <= 9; ++i) {
    const std::string n = std::to_string(i);
    Inks w = inks(picture(facePath("Normal", "Mahjong", "mjpng_w" + n)));
    EXPECT_GT(w.redLow, 300) << "character " << n << ": red wan sign expected below";
    EXPECT_GT(w.darkHigh, 150) << "character " << n << ": dark numeral expected above";
    // Only the sign is red, and it is the same on every character face.
    EXPECT_NEAR(w.red, one.red, one.red / 8) << "character " << n;
    Inks c = inks(picture(facePath("Normal", "Mahjong", "mjpng_c" + n)));
    EXPECT_GT(c.blue + c.green + c.red, 300) << "dot " << n;
    EXPECT_LT(c.dark, 60) << "dot " << n << ": dots are coloured, not ink";
    Inks t = inks(picture(facePath("Normal", "Mahjong", "mjpng_t" + n)));
    EXPECT_GT(t.green, 200) << "bamboo " << n;
    EXPECT_LT(t.blue, 20) << "bamboo " << n << ": bamboos are green";
  }
  for (const char* wind : {"ee", "ss", "ww", "nn"}) {
    Inks k = inks(picture(facePath("Normal", "Mahjong", std::string("mjpng_") + wind)));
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

// Separate shapes of ink inside the border (anything clearly not ivory).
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
      if (seen[size_t(y) * size_t(p.w) + size_t(x)] || !ink(x, y)) continue;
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
      inside = inside || (i != j && bs[i].x0 >= bs[j].x0 && bs[i].y0 >= bs[j].y0 && bs[i].x1 <= bs[j].x1 && bs[i].y1 <= bs[j].y1);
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
    EXPECT_EQ(outermost(blobs(picture(facePath("Normal", "Mahjong", "mjpng_c" + std::to_string(n))))), n) << n << " dots";
  for (int n : {2, 3, 4, 5, 6, 7, 9})
    EXPECT_EQ(tall(blobs(picture(facePath("Normal", "Mahjong", "mjpng_t" + std::to_string(n))))), n) << n << " bamboo sticks";
  // The characters share their lower sign and differ in the numeral above it.
  std::vector<float> lower1;
  for (int n = 1; n <= 9; ++n) {
    const Picture& p = picture(facePath("Normal", "Mahjong", "mjpng_w" + std::to_string(n)));
    Picture bottom = p;
    bottom.h = p.h / 2;
    bottom.rgba.assign(p.rgba.begin() + long(p.rgba.size() / 2), p.rgba.end());
    std::vector<float> t = thumbnail(bottom, 16);
    if (n == 1) lower1 = t;
    EXPECT_LT(difference(t, lower1), 6.0f) << "character " << n << " lacks the shared wan sign";
  }
}
