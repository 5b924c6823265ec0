/*
 * Draws, filters and combines float canvases and coverage masks in memory, then writes them out as
 * 8-bit PNGs. Colour arrives as straight values from a Paint and is multiplied by alpha when a
 * fill blends it; the canvas then stays premultiplied until savePng divides the alpha out again.
 * Masks carry shape without colour and meet it in fill and tint. Fills, image draws and tints
 * change the canvas they are given, while the resize, blur, offset and mask functions return new
 * objects.
 */
#include "kit/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <stb_image_resize.h>
#include <stb_image_write.h>

namespace bake {

// Bits above the low 24 are masked away, so opacity comes only from `a`. 0xF0B443 gives 240/255,
// 180/255 and 67/255, about 0.94, 0.71 and 0.26.
Color hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a};
}

// `t` is not clamped here, and values outside 0..1 extrapolate; the gradients clamp it before
// calling.
Color mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

Color scaled(Color c, float k) {
    // Channels are capped one by one, so strong brightening can shift the hue: (0.8, 0.4, 0.2)
    // times 2 becomes (1, 0.8, 0.4).
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

Paint solid(Color c) {
    return [c](float, float) { return c; };
}

Paint verticalGradient(float y0, Color top, float y1, Color bottom) {
    return [=](float, float y) {
        // The lower limit on the span avoids a division by zero when y0 equals y1; the gradient
        // then becomes a hard step at y0.
        float t = std::clamp((y - y0) / std::max(1e-6f, y1 - y0), 0.0f, 1.0f);
        return mix(top, bottom, t);
    };
}

Paint radialGradient(float cx, float cy, float radius, Color inner, Color outer) {
    return [=](float x, float y) {
        float t = std::clamp(std::hypot(x - cx, y - cy) / std::max(1e-6f, radius), 0.0f, 1.0f);
        return mix(inner, outer, t);
    };
}

static void blendPixel(float* d, float r, float g, float b, float a) {
    // Source-over with premultiplied source (r, g, b already multiplied by a).
    float k = 1.0f - a;
    // Half-opaque red (0.5, 0, 0, 0.5) over opaque white has k = 0.5 and gives (1, 0.5, 0.5, 1).
    d[0] = r + d[0] * k;
    d[1] = g + d[1] * k;
    d[2] = b + d[2] * k;
    d[3] = a + d[3] * k;
}

void fill(Image& dst, const Mask& mask, const Paint& paint, int ox, int oy, float opacity) {
    for (int y = 0; y < mask.h; ++y) {
        int dy = y + oy;
        // Offsets may be negative or push the mask past the canvas. Image::at has no bounds check,
        // so rows and columns outside must be skipped before the pixel is touched.
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < mask.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.w) continue;
            float m = mask.v[size_t(y) * mask.w + x];
            if (m <= 0.0f) continue;
            // The paint is sampled at the pixel centre in canvas coordinates, not mask
            // coordinates, so a gradient stays in place when the mask is moved by (ox, oy).
            Color c = paint(float(dx) + 0.5f, float(dy) + 0.5f);
            // Colour alpha, coverage and opacity multiply: 0.8 * 0.5 * 0.5 gives 0.2. The straight
            // colour is then premultiplied by this final value.
            float a = std::clamp(c.a * m * opacity, 0.0f, 1.0f);
            blendPixel(dst.at(dx, dy), c.r * a, c.g * a, c.b * a, a);
        }
    }
}

void fill(Image& dst, const Mask& mask, Color c, int ox, int oy, float opacity) {
    fill(dst, mask, solid(c), ox, oy, opacity);
}

void drawImage(Image& dst, const Image& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.w) continue;
            const float* s = src.at(x, y);
            if (s[3] <= 0.0f) continue;
            // Opacity must scale all four channels, because the source colour already contains its
            // alpha.
            blendPixel(dst.at(dx, dy), s[0] * opacity, s[1] * opacity, s[2] * opacity, s[3] * opacity);
        }
    }
}

void tint(Image& dst, const Mask& mask, Color c, float amount) {
    for (int y = 0; y < std::min(dst.h, mask.h); ++y) {
        for (int x = 0; x < std::min(dst.w, mask.w); ++x) {
            float m = mask.v[size_t(y) * mask.w + x] * amount;
            if (m <= 0.0f) continue;
            float* d = dst.at(x, y);
            // The factor slides from 1 at m = 0 to the tint channel at m = 1: a channel of 0.2 at
            // m = 0.5 multiplies by 0.6. The mask has no offset here and lines up with the
            // canvas's top-left corner.
            d[0] *= 1.0f + (c.r - 1.0f) * m;
            d[1] *= 1.0f + (c.g - 1.0f) * m;
            d[2] *= 1.0f + (c.b - 1.0f) * m;
        }
    }
}

Image resized(const Image& src, int w, int h) {
    Image out(w, h);
    // Premultiplied data resizes correctly channel by channel.
    if (!stbir_resize_float(src.px.data(), src.w, src.h, 0, out.px.data(), w, h, 0, 4))
        throw std::runtime_error("image resize failed");
    // The resize filter can overshoot beside sharp edges, so results are brought back into range.
    for (float& f : out.px) f = std::clamp(f, 0.0f, 1.0f);
    return out;
}

Mask resized(const Mask& src, int w, int h) {
    Mask out(w, h);
    if (!stbir_resize_float(src.v.data(), src.w, src.h, 0, out.v.data(), w, h, 0, 1))
        throw std::runtime_error("mask resize failed");
    for (float& f : out.v) f = std::clamp(f, 0.0f, 1.0f);
    return out;
}

Image downsample(const Image& src, int factor) {
    // Integer division drops leftover columns and rows: a width of 1025 with factor 4 gives 256,
    // and the last source column is not read. `factor` must be at least 1.
    Image out(src.w / factor, src.h / factor);
    float k = 1.0f / float(factor * factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const float* s = src.at(x * factor + i, y * factor + j);
                    for (int c = 0; c < 4; ++c) acc[c] += s[c];
                }
            float* d = out.at(x, y);
            for (int c = 0; c < 4; ++c) d[c] = acc[c] * k;
        }
    return out;
}

Mask blurred(const Mask& m, float radius) {
    if (radius <= 0.0f) return m;
    // The kernel reaches three sigmas each way: radius 6 gives sigma 3, r = 9 and 19 weights. The
    // floor of 0.5 keeps tiny radii from collapsing the Gaussian.
    float sigma = std::max(0.5f, radius * 0.5f);
    int r = int(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += kernel[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    // Weights must sum to 1, or solid areas would change in coverage.
    for (float& k : kernel) k /= sum;
    // Only the covered area, widened by the kernel, can change: shapes are often small on
    // a large canvas.
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.v[size_t(y) * m.w + x] > 0.0f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Mask out(m.w, m.h);
    // x1 is still -1 when no pixel had coverage, so the blur of an empty mask is an empty mask.
    if (x1 < 0) return out;
    x0 = std::max(0, x0 - r);
    y0 = std::max(0, y0 - r);
    x1 = std::min(m.w - 1, x1 + r);
    y1 = std::min(m.h - 1, y1 + r);
    Mask tmp(m.w, m.h);
    // The Gaussian is separable, so a row pass into `tmp` and a column pass into `out` replace a
    // full 2D kernel. Mask::at returns 0 beyond the border, so shapes touching it fade there.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i) acc += m.at(x + i, y) * kernel[size_t(i + r)];
            tmp.ref(x, y) = acc;
        }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i) acc += tmp.at(x, y + i) * kernel[size_t(i + r)];
            // Rounding in the weights can push a solid area slightly above 1.
            out.ref(x, y) = std::min(1.0f, acc);
        }
    return out;
}

// Exact squared Euclidean distance transform of a 1D sampled function (Felzenszwalb & Huttenlocher).
static void edt1d(const std::vector<float>& f, std::vector<float>& d, int n, std::vector<int>& v,
                  std::vector<float>& z) {
    // Each sample is a parabola rooted at its index, and the result is their lower envelope. `v`
    // lists the roots of the visible parabolas and `z` the borders between them, so `z` needs n +
    // 1 entries.
    const float inf = std::numeric_limits<float>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        // Finds where the parabolas of q and p cross. With equal heights at p = 0 and q = 4 this
        // is 16 / 8 = 2, the midpoint.
        auto meet = [&](int p) {
            return ((f[size_t(q)] + float(q * q)) - (f[size_t(p)] + float(p * p))) / float(2 * q - 2 * p);
        };
        // A crossing at or before the current border means the last parabola is hidden and is
        // dropped. The -inf in z[0] stops this loop before k goes below 0.
        float s = meet(v[size_t(k)]);
        while (s <= z[size_t(k)]) s = meet(v[size_t(--k)]);
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = inf;
    }
    // Queries run left to right, so k only moves forward and the whole pass stays linear.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q)) ++k;
        int p = v[size_t(k)];
        d[size_t(q)] = float((q - p) * (q - p)) + f[size_t(p)];
    }
}

// Distance from every pixel to the nearest pixel where `inside` is true.
static std::vector<float> distanceTo(const Mask& m, bool inside) {
    // Must be finite: two infinite samples would subtract to NaN in edt1d. If no pixel matches,
    // distances come out near 1e6.
    const float big = 1e12f;
    int n = std::max(m.w, m.h);
    const size_t len = static_cast<size_t>(n);
    std::vector<float> grid(static_cast<size_t>(m.w) * static_cast<size_t>(m.h));
    std::vector<float> f(len), d(len), z(len + 1);
    std::vector<int> v(len);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = ((m.v[i] >= 0.5f) == inside) ? 0.0f : big;
    // Columns first, then rows on top of that result. Values stay squared until the end because
    // squared parts add: a target 4 down and 3 across gives 16, then 25, then 5.
    for (int x = 0; x < m.w; ++x) {
        for (int y = 0; y < m.h; ++y) f[size_t(y)] = grid[size_t(y) * m.w + x];
        edt1d(f, d, m.h, v, z);
        for (int y = 0; y < m.h; ++y) grid[size_t(y) * m.w + x] = d[size_t(y)];
    }
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) f[size_t(x)] = grid[size_t(y) * m.w + x];
        edt1d(f, d, m.w, v, z);
        for (int x = 0; x < m.w; ++x) grid[size_t(y) * m.w + x] = std::sqrt(d[size_t(x)]);
    }
    return grid;
}

Mask offset(const Mask& m, float r) {
    // `out` is the distance to the nearest covered pixel, `in` to the nearest uncovered one; 0.5
    // coverage is the dividing line.
    std::vector<float> out = distanceTo(m, true), in = distanceTo(m, false);
    Mask res(m.w, m.h);
    for (size_t i = 0; i < res.v.size(); ++i) {
        float c = m.v[i];
        // Signed distance to the edge, negative inside; edge pixels use their coverage for sub-pixel accuracy.
        float sd = (c >= 0.5f) ? -(in[i] - 0.5f) : (out[i] - 0.5f);
        if (c > 0.0f && c < 1.0f) sd = 0.5f - c;
        res.v[i] = std::clamp(0.5f - (sd - r), 0.0f, 1.0f);
    }
    return res;
}

Mask maskUnion(const Mask& a, const Mask& b) {
    Mask r = a;
    // Both masks must have the same size, since `b` is read with the indices of `a`; the two
    // functions below need this too. Taking the maximum keeps overlapping soft edges from adding
    // up.
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = std::max(a.v[i], b.v[i]);
    return r;
}

Mask maskMinus(const Mask& a, const Mask& b) {
    Mask r = a;
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = std::clamp(a.v[i] - b.v[i], 0.0f, 1.0f);
    return r;
}

Mask maskMultiply(const Mask& a, const Mask& b) {
    Mask r = a;
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = a.v[i] * b.v[i];
    return r;
}

Mask alphaOf(const Image& img) {
    Mask m(img.w, img.h);
    for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = img.px[i * 4 + 3];
    return m;
}

static uint8_t toByte(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

void savePng(const Image& img, const std::string& path) {
    std::vector<uint8_t> bytes(size_t(img.w) * img.h * 4);
    for (size_t i = 0; i < size_t(img.w) * img.h; ++i) {
        const float* p = &img.px[i * 4];
        float a = std::clamp(p[3], 0.0f, 1.0f);
        uint8_t ab = toByte(a);
        if (ab == 0) {
            // Fully transparent pixels carry no colour; zero keeps the file deterministic and small.
            for (int c = 0; c < 4; ++c) bytes[i * 4 + size_t(c)] = 0;
            continue;
        }
        // Uses the exact float alpha, not the rounded byte. It cannot be zero here, as such pixels
        // were handled above. Premultiplied 0.25 at alpha 0.5 is stored as 128.
        for (int c = 0; c < 3; ++c) bytes[i * 4 + size_t(c)] = toByte(p[c] / a);
        bytes[i * 4 + 3] = ab;
    }
    if (!stbi_write_png(path.c_str(), img.w, img.h, 4, bytes.data(), img.w * 4))
        throw std::runtime_error("cannot write " + path);
}

void savePngGray(const Mask& m, const std::string& path) {
    std::vector<uint8_t> bytes(m.v.size());
    for (size_t i = 0; i < m.v.size(); ++i) bytes[i] = toByte(m.v[i]);
    if (!stbi_write_png(path.c_str(), m.w, m.h, 1, bytes.data(), m.w)) throw std::runtime_error("cannot write " + path);
}

}  // namespace bake
