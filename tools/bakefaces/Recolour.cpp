#include "Recolour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace faces {

namespace {

// Hue (degrees), saturation and value of a straight colour, and back.
std::array<float, 3> toHsv(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    float h = 0;
    if (d > 1e-6f) {
        if (hi == r) h = 60.0f * std::fmod((g - b) / d + 6.0f, 6.0f);
        else if (hi == g) h = 60.0f * ((b - r) / d + 2.0f);
        else h = 60.0f * ((r - g) / d + 4.0f);
    }
    return {h, hi > 1e-6f ? d / hi : 0.0f, hi};
}

std::array<float, 3> fromHsv(float h, float s, float v) {
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f);
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
    const int sector = int(h / 60.0f) % 6;
    const float rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    return {rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m};
}

// How far a hue lies inside [from, to] (wrapping), fading over the last 12 degrees so that no
// seam shows where a gradient leaves the range.
float hueWeight(float h, float from, float to) {
    const float span = std::fmod(to - from + 360.0f, 360.0f), at = std::fmod(h - from + 360.0f, 360.0f);
    if (at > span) return 0.0f;
    return std::clamp(std::min(at, span - at) / 12.0f, 0.0f, 1.0f);
}

}  // namespace

void recolour(bake::Image& img, const Recolour& r) {
    if (!r.any()) return;
    for (size_t i = 0; i + 3 < img.px.size(); i += 4) {
        float* p = &img.px[i];
        const float a = p[3];
        if (a <= 1e-4f) continue;
        const std::array<float, 3> hsv = toHsv(p[0] / a, p[1] / a, p[2] / a);
        // Greys and near-whites keep their colour: highlights and outlines stay as drawn.
        const float k = hueWeight(hsv[0], r.fromHue, r.toHue) * std::clamp((hsv[1] - 0.1f) / 0.15f, 0.0f, 1.0f);
        if (k <= 0) continue;
        const std::array<float, 3> to =
            fromHsv(hsv[0] + r.turn, std::min(1.0f, hsv[1] * r.saturation), std::min(1.0f, hsv[2] * r.value));
        for (int c = 0; c < 3; ++c) p[c] = a * ((1 - k) * p[c] / a + k * to[size_t(c)]);
    }
}

}  // namespace faces
