// Small raster toolkit shared by the build-time art bakers: float RGBA canvases, coverage
// masks, compositing and PNG output. Canvases hold premultiplied colour so that blending,
// blurring and resizing need no special cases for transparent pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bake {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB plus opacity.
Color hex(uint32_t rgb, float a = 1.0f);
Color mix(const Color& x, const Color& y, float t);
Color withAlpha(Color c, float a);
Color scaled(Color c, float k);  // brightness, alpha untouched

// Per-pixel colour source for fills: gradients, tints.
using Paint = std::function<Color(float x, float y)>;
Paint solid(Color c);
Paint verticalGradient(float y0, Color top, float y1, Color bottom);
Paint radialGradient(float cx, float cy, float radius, Color inner, Color outer);

// Coverage mask, one float per pixel, 0 = empty, 1 = covered.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), v(size_t(width) * height, 0.0f) {}
    float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[size_t(y) * w + x]; }
    float& ref(int x, int y) { return v[size_t(y) * w + x]; }
};

struct Image {
    int w = 0, h = 0;
    std::vector<float> px;  // premultiplied RGBA, row-major, top row first
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// Composites `paint`, weighted by `mask` placed with its top-left corner at (ox, oy).
void fill(Image& dst, const Mask& mask, const Paint& paint, int ox = 0, int oy = 0, float opacity = 1.0f);
void fill(Image& dst, const Mask& mask, Color c, int ox = 0, int oy = 0, float opacity = 1.0f);
// Source-over composite of a premultiplied image at (ox, oy).
void drawImage(Image& dst, const Image& src, int ox, int oy, float opacity = 1.0f);
// Multiplies every pixel's colour by `c` (alpha kept) where the mask covers it.
void tint(Image& dst, const Mask& mask, Color c, float amount);

Image resized(const Image& src, int w, int h);
Mask resized(const Mask& src, int w, int h);
// Box filter reduction by an integer factor (for supersampled drawing).
Image downsample(const Image& src, int factor);

Mask blurred(const Mask& m, float radius);
// Grows (r > 0) or shrinks (r < 0) the covered region by r pixels, anti-aliased.
Mask offset(const Mask& m, float r);
Mask maskUnion(const Mask& a, const Mask& b);
Mask maskMinus(const Mask& a, const Mask& b);
Mask maskMultiply(const Mask& a, const Mask& b);
Mask alphaOf(const Image& img);

// Writes 8-bit straight-alpha RGBA; throws std::runtime_error on failure.
void savePng(const Image& img, const std::string& path);
// Writes a single-channel 8-bit PNG of the mask.
void savePngGray(const Mask& m, const std::string& path);

}  // namespace bake
