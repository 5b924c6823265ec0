/*
 * Paints styled text, button bodies and shadows into an image, and builds the icon shapes that go
 * with them. The painting functions turn a shape or text into a coverage mask as large as the
 * image and fill it in layers from back to front, so the order of their fills matters. The icon
 * functions paint nothing: they combine simple distance shapes around a centre, scaled by a size,
 * and return the result for a caller to fill, for instance through icon(). Coordinates are image
 * pixels with y pointing down, while angles run counter-clockwise from the right.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

#include "kit/Palette.h"

namespace sprites {

using namespace bake;
namespace pal = bake::palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// The result keeps the size of the source, so coverage moved past an edge is lost. With dy = 3,
// row 0 reads row -3, so Mask::at has to accept coordinates outside the mask.
Mask shifted(const Mask& m, int dx, int dy) {
    Mask r(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) r.ref(x, y) = m.at(x - dx, y - dy);
    return r;
}
}  // namespace

void styledText(Image& img, const Font& font, const std::string& text, float px, float x, float baseline,
                const TextStyle& st, Align align) {
    Mask glyphs = textMask(font, text, px, img.w, img.h, x, baseline, align, st.tracking);
    // The shadow is cast by the widened letters when there is an outline, and by the plain glyphs
    // when there is none.
    Mask outer = st.outlineWidth > 0 ? offset(glyphs, st.outlineWidth) : glyphs;
    if (st.shadowOpacity > 0) {
        Mask sh = shifted(outer, 0, int(std::lround(st.shadowOffset)));
        fill(img, blurred(sh, st.shadowBlur), pal::shadow, 0, 0, st.shadowOpacity);
    }
    if (st.outlineWidth > 0) fill(img, outer, st.outline);
    Font::LineMetrics lm = font.metrics(px);
    // The gradient spans roughly the height of the capitals, not the whole line: with an ascent of
    // 40 and the baseline at 100 it runs from 68 to 100.
    float top = baseline - lm.ascent * 0.8f, bottom = baseline;
    fill(img, glyphs, verticalGradient(top, st.top, bottom, st.bottom));
}

void dropShadow(Image& img, const Sdf& shape, float dy, float blur, float opacity) {
    // Sampling the shape dy higher moves its shadow dy lower.
    Mask m = rasterize([&](float x, float y) { return shape(x, y - dy); }, img.w, img.h);
    fill(img, blurred(m, blur), pal::shadow, 0, 0, opacity);
}

// `top` and `bottom` should match the shape's own vertical extent: they place the gradients and
// the gloss and set the rim's thickness, but do not clip the body.
void buttonBody(Image& img, const Sdf& shape, Color base, Color rim, float top, float bottom) {
    Mask body = rasterize(shape, img.w, img.h);
    fill(img, body, verticalGradient(top, scaled(base, 1.25f), bottom, scaled(base, 0.78f)));
    // With top 10 and bottom 110, h is 100: the gloss ends at y = 58 and the rim value is 2.5.
    // Below a height of 60 the rim stays at 1.5.
    float h = bottom - top;
    // Gloss over the upper part, clipped to the body.
    Mask gloss = rasterize(intersect(shape, [=](float, float y) { return y - (top + h * 0.48f); }), img.w, img.h);
    fill(img, gloss,
         verticalGradient(top, withAlpha(pal::white, 0.32f), top + h * 0.48f, withAlpha(pal::white, 0.05f)));
    fill(img, rasterize(outline(shape, std::max(1.5f, h * 0.025f)), img.w, img.h), rim);
}

// `shadow` sets both blur and drop: 10 gives a blur of 10 and an offset of 7 pixels. Zero draws
// the bare shape.
void icon(Image& img, const Sdf& shape, Color c, float shadow) {
    if (shadow > 0) dropShadow(img, shape, shadow * 0.7f, shadow, 0.35f);
    fillShape(img, shape, c);
}

Sdf homeIcon(float cx, float cy, float s) {
    float h = s * 0.5f;
    Sdf roof = grow(polygon({{cx, cy - h * 0.95f}, {cx + h * 0.95f, cy - h * 0.05f}, {cx - h * 0.95f, cy - h * 0.05f}}),
                    s * 0.02f);
    // The walls start at -0.10h, above the roof's base at -0.05h, so no seam shows between them.
    // The door reaches 0.88h, just past the walls' end at 0.86h, which leaves the doorway open at
    // the bottom.
    Sdf body = roundRect(cx, cy + h * 0.38f, h * 0.62f, h * 0.48f, h * 0.06f);
    Sdf door = roundRect(cx, cy + h * 0.58f, h * 0.18f, h * 0.3f, h * 0.08f);
    return subtract(unite(roof, body), door);
}

Sdf chevron(float cx, float cy, float s, bool right) {
    float h = s * 0.5f, d = right ? 1.0f : -1.0f;
    // `d` mirrors the x offsets, so b is the point of the chevron on the side it faces.
    Vec2 a{cx - d * h * 0.35f, cy - h * 0.8f}, b{cx + d * h * 0.4f, cy}, c{cx - d * h * 0.35f, cy + h * 0.8f};
    return unite(segment(a, b, s * 0.1f), segment(b, c, s * 0.1f));
}

Sdf doubleChevron(float cx, float cy, float s, bool right) {
    float off = s * 0.2f;
    return unite(chevron(cx - off, cy, s * 0.85f, right), chevron(cx + off, cy, s * 0.85f, right));
}

Sdf bulbIcon(float cx, float cy, float s) {
    float r = s * 0.3f;
    Sdf glass = circle(cx, cy - s * 0.12f, r);
    Sdf neck = polygon({{cx - r * 0.62f, cy + s * 0.02f},
                        {cx + r * 0.62f, cy + s * 0.02f},
                        {cx + r * 0.42f, cy + s * 0.26f},
                        {cx - r * 0.42f, cy + s * 0.26f}});
    // The neck ends at 0.26s and the first bar begins at 0.275s; the bars are 0.02s apart. These
    // thin gaps make the base read as separate rings.
    Sdf cap = unite(roundRect(cx, cy + s * 0.31f, r * 0.46f, s * 0.035f, s * 0.03f),
                    roundRect(cx, cy + s * 0.40f, r * 0.34f, s * 0.035f, s * 0.03f));
    Sdf shine = arc(cx, cy - s * 0.12f, r * 0.62f, s * 0.035f, 100.0f, 160.0f);
    return subtract(unite(unite(glass, neck), cap), shine);
}

static Sdf arrowHeadAt(float cx, float cy, float r, float deg, float size, bool ccw) {
    // A triangle at angle `deg` on the circle, pointing along the direction of travel.
    float a = deg * kPi / 180.0f;
    // Minus the sine, because the angle is measured with y up and the image has y down.
    Vec2 p{cx + r * std::cos(a), cy - r * std::sin(a)};
    float dir = ccw ? 1.0f : -1.0f;
    Vec2 t{-std::sin(a) * dir, -std::cos(a) * dir};  // tangent on screen
    Vec2 n{std::cos(a), -std::sin(a)};               // outward normal
    // The base of the triangle sits on the given angle and the tip lies `size` beyond it, so the
    // head lengthens the arc it ends.
    Vec2 tip{p.x + t.x * size, p.y + t.y * size};
    Vec2 b1{p.x + n.x * size * 0.9f, p.y + n.y * size * 0.9f}, b2{p.x - n.x * size * 0.9f, p.y - n.y * size * 0.9f};
    return polygon({tip, b1, b2});
}

Sdf turnArrowsIcon(float cx, float cy, float s) {
    float r = s * 0.33f, t = s * 0.065f, head = s * 0.16f;
    // Two arcs of 140 degrees leave gaps of 40, and each head points into the gap after its arc.
    Sdf a1 = arc(cx, cy, r, t, 20.0f, 160.0f), a2 = arc(cx, cy, r, t, 200.0f, 340.0f);
    return unite(unite(a1, a2),
                 unite(arrowHeadAt(cx, cy, r, 160.0f, head, true), arrowHeadAt(cx, cy, r, 340.0f, head, true)));
}

Sdf againIcon(float cx, float cy, float s) {
    float r = s * 0.33f, t = s * 0.07f, head = s * 0.18f;
    // 400 is 40 degrees past a full turn, so the arc sweeps 290 degrees and leaves the gap from 40
    // to 110. The head sits at the 110 end and points clockwise into it.
    return unite(arc(cx, cy, r, t, 110.0f, 400.0f), arrowHeadAt(cx, cy, r, 110.0f, head, false));
}

Sdf speakerIcon(float cx, float cy, float s) {
    float h = s * 0.5f;
    Sdf box = roundRect(cx - h * 0.55f, cy, h * 0.2f, h * 0.26f, h * 0.05f);
    Sdf cone = polygon({{cx - h * 0.42f, cy - h * 0.26f},
                        {cx + h * 0.05f, cy - h * 0.62f},
                        {cx + h * 0.05f, cy + h * 0.62f},
                        {cx - h * 0.42f, cy + h * 0.26f}});
    return unite(box, grow(cone, h * 0.03f));
}

Sdf soundWaves(float cx, float cy, float s) {
    float h = s * 0.5f, t = s * 0.045f;
    // Both arcs are centred on the wide edge of speakerIcon's cone, so the two shapes line up when
    // given the same centre and size.
    return unite(arc(cx + h * 0.05f, cy, h * 0.38f, t, -45.0f, 45.0f),
                 arc(cx + h * 0.05f, cy, h * 0.68f, t, -48.0f, 48.0f));
}

Sdf crossIcon(float cx, float cy, float s) {
    float h = s * 0.5f, t = s * 0.06f;
    return unite(segment({cx - h, cy - h}, {cx + h, cy + h}, t), segment({cx - h, cy + h}, {cx + h, cy - h}, t));
}

Sdf padlockBody(float cx, float cy, float s) { return roundRect(cx, cy + s * 0.16f, s * 0.34f, s * 0.27f, s * 0.07f); }

Sdf padlockShackle(float cx, float cy, float s) {
    float r = s * 0.21f, t = s * 0.06f;
    Sdf top = arc(cx, cy - s * 0.14f, r, t, 0.0f, 180.0f);
    // The legs end at 0.02s, below the top of padlockBody at -0.11s, so the two parts overlap when
    // drawn with the same arguments.
    Sdf legs = unite(segment({cx - r, cy - s * 0.14f}, {cx - r, cy + s * 0.02f}, t),
                     segment({cx + r, cy - s * 0.14f}, {cx + r, cy + s * 0.02f}, t));
    return unite(top, legs);
}

Sdf keyhole(float cx, float cy, float s) {
    Sdf hole = circle(cx, cy + s * 0.11f, s * 0.06f);
    Sdf slot = polygon({{cx - s * 0.03f, cy + s * 0.12f},
                        {cx + s * 0.03f, cy + s * 0.12f},
                        {cx + s * 0.05f, cy + s * 0.27f},
                        {cx - s * 0.05f, cy + s * 0.27f}});
    return unite(hole, slot);
}

Sdf shieldIcon(float cx, float cy, float s) {
    // Flat shoulders with a dip in the middle, straight sides, then curving to a point.
    float h = s * 0.5f, x = h * 0.78f;
    std::vector<Vec2> right;
    for (int i = 0; i <= 16; ++i) {
        float u = float(i) / 16.0f;
        // A quadratic curve from the straight side to the bottom point. The control point lies
        // directly below the start, so the curve leaves the side without a kink. Halfway, the
        // weights are 0.25, 0.5 and 0.25, giving cx + 0.75x, cy + 0.525h.
        Vec2 p0{cx + x, cy - h * 0.1f}, c{cx + x, cy + h * 0.6f}, p1{cx, cy + h};
        float a = (1 - u) * (1 - u), b = 2 * u * (1 - u), d = u * u;
        right.push_back({a * p0.x + b * c.x + d * p1.x, a * p0.y + b * c.y + d * p1.y});
    }
    std::vector<Vec2> pts = {{cx, cy - h * 0.82f}, {cx + x * 0.55f, cy - h * 0.92f}, {cx + x, cy - h * 0.72f}};
    // The last curve point is left out because the exact tip is added next; a duplicate would make
    // an edge of zero length.
    pts.insert(pts.end(), right.begin(), right.end() - 1);
    pts.push_back({cx, cy + h});
    // Walks back up the left side with the curve mirrored about cx. The test decrements i before
    // the body runs, so it goes from 15 to 0, skipping the tip and ending cleanly with an unsigned
    // index.
    for (size_t i = right.size() - 1; i-- > 0;) pts.push_back({2 * cx - right[i].x, right[i].y});
    pts.push_back({cx - x, cy - h * 0.72f});
    pts.push_back({cx - x * 0.55f, cy - h * 0.92f});
    return polygon(pts);
}

Sdf starIcon(float cx, float cy, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, with even points on the outer radius and odd
        // ones on the inner.
        float a = kPi / 2 + float(i) * kPi / 5;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    return polygon(pts);
}

Sdf arrowRight(float x0, float x1, float cy, float thickness, float head) {
    // The shaft runs a little way into the head to hide the joint: with x1 = 100 and head = 20 it
    // ends at 84, while the head's base is at 80.
    Sdf shaft = segment({x0, cy}, {x1 - head * 0.8f, cy}, thickness * 0.5f);
    Sdf tip = polygon({{x1, cy}, {x1 - head, cy - head * 0.7f}, {x1 - head, cy + head * 0.7f}});
    return unite(shaft, tip);
}

}  // namespace sprites
