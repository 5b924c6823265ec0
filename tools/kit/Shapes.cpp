/*
 * Describes shapes as functions from a point to a signed distance and turns them into coverage
 * masks. Builders return closures holding copies of their parameters, and combinators wrap other
 * closures, so a complex shape is a tree evaluated at each sample. rasterize samples that tree by
 * block and then by pixel, and fillShape hands the resulting mask to fill.
 */
#include "kit/Shapes.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Sdf roundRect(float cx, float cy, float halfW, float halfH, float radius) {
    return [=](float x, float y) {
        // Folds the point into one quadrant and measures from a box shrunk by the radius, which is
        // added back at the end. At the centre of a box with half sizes 10 and 5 and radius 3, q
        // is (-7, -2) and the result is -2 - 3 = -5.
        float qx = std::fabs(x - cx) - halfW + radius;
        float qy = std::fabs(y - cy) - halfH + radius;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation: exact on the axes, close enough for drawing.
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float k = std::hypot(dx, dy);
        // At the centre the gradient vanishes and the formula below would give 0, so the shorter
        // radius is returned as the depth.
        if (k < 1e-6f) return -std::min(rx, ry);
        float gx = dx / (rx), gy = dy / (ry);
        float g = std::hypot(gx, gy);
        return (k - 1.0f) * k / std::max(1e-6f, g);
    };
}

Sdf segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](float x, float y) {
        float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        float len2 = bx * bx + by * by;
        // Clamping to the ends makes them round; a segment of zero length becomes a circle.
        float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - bx * t, py - by * t) - halfWidth;
    };
}

Sdf polygon(std::vector<Vec2> v) {
    return [v](float x, float y) {
        size_t n = v.size();
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float s = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            // Neighbouring points must differ, since the squared edge length is the divisor.
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
            // Each edge crossed by a horizontal ray from the point flips the sign, so an odd count
            // means inside. Using >= at one end and < at the other counts a shared corner once.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf arc(float cx, float cy, float r, float t, float a0, float a1) {
    // Screen y grows downwards, so counter-clockwise on screen means negative y.
    auto point = [=](float deg) {
        float a = deg * kPi / 180.0f;
        return Vec2{cx + r * std::cos(a), cy - r * std::sin(a)};
    };
    Vec2 p0 = point(a0), p1 = point(a1);
    return [=](float x, float y) {
        float ang = std::atan2(-(y - cy), x - cx) * 180.0f / kPi;
        // Angle past a0, wrapped into 0..360; the 720 keeps fmod's input positive. With a0 = 300,
        // an angle of -50 becomes 370 and then 10. a1 must be larger than a0.
        float rel = std::fmod(ang - a0 + 720.0f, 360.0f);
        if (rel <= a1 - a0) return std::fabs(std::hypot(x - cx, y - cy) - r) - t;
        float d0 = std::hypot(x - p0.x, y - p0.y), d1 = std::hypot(x - p1.x, y - p1.y);
        return std::min(d0, d1) - t;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Sdf subtract(Sdf a, Sdf b) {
    // Negating `b` swaps its inside and outside, so this is the intersection of `a` with
    // everything outside `b`.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Sdf outline(Sdf a, float halfWidth) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - halfWidth; };
}

Sdf grow(Sdf a, float r) {
    return [=](float x, float y) { return a(x, y) - r; };
}

Mask rasterize(const Sdf& s, int w, int h) {
    // The distances grow no faster than the distance to the shape, so one sample at the
    // centre of an 8x8 block tells whether the whole block is outside or inside.
    constexpr int B = 8;
    // The half diagonal of a block is about 5.66 pixels; the extra 1 leaves room for the soft
    // edge, which reaches half a pixel to each side.
    constexpr float reach = 0.7072f * B + 1.0f;
    Mask m(w, h);
    for (int by = 0; by < h; by += B)
        for (int bx = 0; bx < w; bx += B) {
            int ex = std::min(w, bx + B), ey = std::min(h, by + B);
            float d = s(float(bx + ex) * 0.5f, float(by + ey) * 0.5f);
            // The mask starts at zero, so blocks wholly outside need no writes.
            if (d > reach) continue;
            // Blocks that are not full are sampled per pixel: coverage falls from 1 at half a
            // pixel inside the edge to 0 at half a pixel outside.
            bool full = d < -reach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x)
                    m.ref(x, y) = full ? 1.0f : std::clamp(0.5f - s(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
        }
    return m;
}

void fillShape(Image& dst, const Sdf& s, const Paint& p, float opacity) {
    // The mask covers the whole canvas, so shape coordinates are canvas coordinates and the offset
    // is zero.
    fill(dst, rasterize(s, dst.w, dst.h), p, 0, 0, opacity);
}

void fillShape(Image& dst, const Sdf& s, Color c, float opacity) {
    fill(dst, rasterize(s, dst.w, dst.h), solid(c), 0, 0, opacity);
}

}  // namespace bake
