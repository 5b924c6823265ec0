// Signed distance shapes (negative inside, in pixels) and their anti-aliased rasterisation.
#pragma once

#include <functional>
#include <vector>

#include "kit/Image.h"

namespace bake {

struct Vec2 {
    float x = 0, y = 0;
};

using Sdf = std::function<float(float x, float y)>;

Sdf roundRect(float cx, float cy, float halfW, float halfH, float radius);
Sdf circle(float cx, float cy, float radius);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf segment(Vec2 a, Vec2 b, float halfWidth);  // a capsule
Sdf polygon(std::vector<Vec2> pts);            // any simple polygon
// Part of a ring of radius r and half thickness t, between angles a0 and a1 (degrees,
// counter-clockwise on screen, 0 pointing right), with round ends.
Sdf arc(float cx, float cy, float r, float t, float a0, float a1);

Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf outline(Sdf a, float halfWidth);  // a band centred on the edge
Sdf grow(Sdf a, float r);

// Coverage of the shape over a w x h mask.
Mask rasterize(const Sdf& s, int w, int h);

// Convenience: fills the shape straight onto the canvas.
void fillShape(Image& dst, const Sdf& s, const Paint& p, float opacity = 1.0f);
void fillShape(Image& dst, const Sdf& s, Color c, float opacity = 1.0f);

}  // namespace bake
