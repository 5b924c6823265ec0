#include "Tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "kit/Palette.h"
#include "kit/Shapes.h"

namespace faces {

using namespace bake;
namespace pal = bake::palette;

namespace {

constexpr float S = float(kSize * kSuper);
// The pictures are drawn on a 128-unit design grid whatever their size: one design unit in
// supersampled pixels.
constexpr float U = S / 128.0f;

Sdf wholeSquare() { return roundRect(S / 2, S / 2, S / 2, S / 2, 0.0f); }
Sdf borderShape() { return roundRect(S / 2, S / 2, S / 2 - 5 * U, S / 2 - 5 * U, 14 * U); }

// The ivory square with its thin rounded border. The selected look is drawn over it by the
// game's tile shader.
Image drawTileBase(bool body) {
    const int n = int(S);
    Image img(n, n);
    Mask all = rasterize(wholeSquare(), n, n);
    Mask rim =
        blurred(rasterize(subtract(wholeSquare(), roundRect(S / 2, S / 2, S / 2 - 7 * U, S / 2 - 7 * U, 16 * U)), n, n),
                10 * U);
    fill(img, all, verticalGradient(0, pal::ivoryLight, S, pal::ivory));
    fill(img, rim, pal::ivoryShade, 0, 0, 0.85f);
    Color line = body ? pal::ivoryShade : pal::jade;
    fillShape(img, outline(borderShape(), 1.1f * U), scaled(line, body ? 0.9f : 1.0f), body ? 0.9f : 0.8f);
    return img;
}

// Every picture starts from one of two bases; draw each once.
const Image& tileBase(bool body) {
    static Image cache[2];
    Image& slot = cache[body];
    if (slot.w == 0) slot = drawTileBase(body);
    return slot;
}

const Image& smallTileBase() {
    static Image cache;
    if (cache.w == 0) cache = downsample(tileBase(false), kSuper);
    return cache;
}

// Connected parts of a glyph bitmap.
struct Part {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    double area = 0, sumX = 0, sumY = 0;
    float cx() const { return float(sumX / std::max(1e-9, area)); }
    float cy() const { return float(sumY / std::max(1e-9, area)); }
};

std::vector<int> labelParts(const Mask& m, std::vector<Part>& parts) {
    std::vector<int> label(m.v.size(), -1);
    std::vector<int> stack;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            size_t i = size_t(y) * m.w + x;
            if (label[i] >= 0 || m.v[i] <= 0.02f) continue;
            int id = int(parts.size());
            parts.emplace_back();
            Part& p = parts.back();
            stack.push_back(int(i));
            label[i] = id;
            while (!stack.empty()) {
                int j = stack.back();
                stack.pop_back();
                int px = j % m.w, py = j / m.w;
                float c = m.v[size_t(j)];
                p.area += c;
                p.sumX += c * px;
                p.sumY += c * py;
                p.minX = std::min(p.minX, px);
                p.maxX = std::max(p.maxX, px);
                p.minY = std::min(p.minY, py);
                p.maxY = std::max(p.maxY, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int qx = px + dx, qy = py + dy;
                        if (qx < 0 || qy < 0 || qx >= m.w || qy >= m.h) continue;
                        size_t q = size_t(qy) * m.w + qx;
                        if (label[q] < 0 && m.v[q] > 0.02f) {
                            label[q] = id;
                            stack.push_back(int(q));
                        }
                    }
            }
        }
    return label;
}

// Colours of the dots and sticks as printed tiles have them, by where the dot or stick
// sits: (u, v) is its centre relative to the art, 0..1 from the top left.
Color dotColour(int count, float u, float v) {
    const Color B = pal::suitBlue, G = pal::suitGreen, R = pal::suitRed;
    const bool centre = std::fabs(u - 0.5f) < 0.2f && std::fabs(v - 0.5f) < 0.2f;
    switch (count) {
        case 2: return v < 0.5f ? G : B;
        case 3: return v < 0.33f ? B : (v < 0.67f ? R : G);
        case 4: return (u < 0.5f) == (v < 0.5f) ? B : G;
        case 5: return centre ? R : ((u < 0.5f) == (v < 0.5f) ? B : G);
        case 6: return v < 0.33f ? G : R;
        case 7: return v < 0.4f ? G : B;  // not the six's green over red
        case 9: return v < 0.33f ? B : (v < 0.67f ? R : G);
        default: return B;
    }
}

// Six, seven and nine sticks stand in the same block of columns: they differ in their main
// colour, mostly red, mostly green and mostly blue, as the blue sticks of some sets have it.
Color stickColour(int count, float u, float v) {
    const Color G = pal::suitGreen, R = pal::suitRed, B = pal::suitBlue;
    const bool middleColumn = std::fabs(u - 0.5f) < 0.15f;
    switch (count) {
        case 4: return (u < 0.5f) == (v < 0.5f) ? R : G;  // unlike the plain green eight
        case 5: return middleColumn ? R : G;
        case 6: return middleColumn ? G : R;
        case 7: return v < 0.3f ? R : G;
        case 9: return middleColumn ? R : B;
        default: return G;
    }
}

bool nameIs(const Face& face, const char* name) { return std::strcmp(face.name, name) == 0; }

// The index in the top left corner, as tiles for western players carry it. The four winds are
// alike in weight and outline when small, and so are the character numerals, which many players
// do not read, and the dots and bamboos of nearby counts: each carries its letter or digit on a
// badge of its own colour. The winds take the suit colours; each suit's nine numbers nine colours,
// so that faces alike in shape (six and eight characters, eight and nine dots, six, seven and nine
// bamboos) differ at a glance, and a six turned over is not a nine. The badge's outline tells the suit: a disc on the characters and
// winds, a square on the dots, a hexagon on the bamboos.
enum class Badge { Disc, Square, Hexagon };

struct CornerIndex {
    const char* text = nullptr;
    Color colour = pal::suitInk;
    Badge badge = Badge::Disc;
};

CornerIndex cornerIndex(const Face& face) {
    const Color B = pal::suitBlue, G = pal::suitGreen, R = pal::suitRed, K = pal::suitInk;
    if (nameIs(face, "mjpng_ee")) return {"E", B};
    if (nameIs(face, "mjpng_ss")) return {"S", R};
    if (nameIs(face, "mjpng_ww")) return {"W", G};
    if (nameIs(face, "mjpng_nn")) return {"N", K};
    static const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const Color P = hex(0xD6407F), Y = hex(0xD9A400), T = hex(0x00838F), O = hex(0x8D5A2B), V = hex(0x7B3FB5);
    // Nine colours in each suit and no colour in two suits: a badge is a large patch of colour at
    // phone size, and two faces sharing it would look alike. Where faces of a suit are alike in
    // outline the badge joins the main colour of the art: the four dots mint over blue and green,
    // the six wine over its red dots, the eight indigo over its blue dots and the nine coral; six,
    // seven and nine sticks orange, lime and sky over red, green and blue sticks.
    const Color characters[] = {B, R, G, P, Y, T, O, V, K};
    const Color dots[] = {hex(0xD8B46A), hex(0x1E5631), hex(0xB0279E), hex(0x2FB38A), hex(0x4A6FA5),
                          hex(0x7A0019), hex(0xE88AB8), hex(0x4B3FD0), hex(0xF0605D)};
    const Color bamboos[] = {hex(0x6A1B4D), hex(0xF5A08A), hex(0x8A8A20), hex(0xB48CE0), hex(0x5FD0C8),
                             hex(0xE8731A), hex(0x7CB518), hex(0x4E3524), hex(0x3D9BE0)};
    if (face.name[7] < '1' || face.name[7] > '9') return {};
    const int n = face.name[7] - '1';
    switch (face.name[6]) {
        case 'w': return {digits[n], characters[n], Badge::Disc};
        case 'c': return {digits[n], dots[n], Badge::Square};
        case 't': return {digits[n], bamboos[n], Badge::Hexagon};
        default: return {};
    }
}

Sdf badgeShape(Badge badge, float cx, float cy) {
    switch (badge) {
        case Badge::Square: return roundRect(cx, cy, 20 * U, 20 * U, 4 * U);
        case Badge::Hexagon: {
            std::vector<Vec2> pts;
            for (int k = 0; k < 6; ++k) {
                const float a = float(M_PI) / 3.0f * float(k);  // flat top and bottom
                pts.push_back({cx + 23 * U * std::cos(a), cy + 23 * U * std::sin(a)});
            }
            return polygon(pts);
        }
        case Badge::Disc: break;
    }
    return circle(cx, cy, 21 * U);
}

}  // namespace

Image bodyPicture() { return downsample(tileBase(true), kSuper); }

Image mahjongPicture(const Font& symbols, const Font* index, const Face& face) {
    Font::Glyph g = symbols.glyph(face.glyph, 640.0f);
    if (g.coverage.w == 0) throw std::runtime_error(std::string("empty mahjong glyph for ") + face.name);
    // The font's brush strokes are thin for a small tile: embolden the written faces
    // (characters, winds, dragons) a little. Dots and sticks are bold already.
    const bool written = face.name[6] == 'w' || !(face.name[7] >= '1' && face.name[7] <= '9');
    const Mask m = written ? offset(g.coverage, 3.5f) : g.coverage;
    std::vector<Part> parts;
    std::vector<int> label = labelParts(m, parts);

    // Each glyph draws its own tile outline; our picture has its own, so drop the part
    // that spans the whole glyph box.
    std::vector<size_t> keep;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        bool frame = p.minX <= 1 && p.minY <= 1 && p.maxX >= m.w - 2 && p.maxY >= m.h - 2;
        if (!frame) keep.push_back(i);
    }
    if (keep.empty()) throw std::runtime_error(std::string("nothing inside the frame of ") + face.name);
    std::vector<bool> kept(parts.size(), false);
    for (size_t i : keep) kept[i] = true;
    const std::string name = face.name;
    // Suited faces end in a digit ("mjpng_c3"); the honours in a second letter ("mjpng_ww").
    const bool suited = name.size() == 8 && name[7] >= '1' && name[7] <= '9';
    const char suit = suited ? name[6] : 'h';
    const int number = suited ? name[7] - '0' : 0;

    // Crop every glyph to the inside of its own frame, not to its ink, so that the shared
    // parts (the wan sign, the dot size) come out the same size and place on every face.
    int frameWidth = 0;
    {
        int y = m.h / 2, x = 0;
        while (x < m.w / 2 && m.at(x, y) < 0.5f) ++x;
        int start = x;
        while (x < m.w / 2 && m.at(x, y) >= 0.5f) ++x;
        frameWidth = x;
        if (x - start <= 0 || x >= m.w / 4)
            throw std::runtime_error(std::string("no tile frame found in the glyph of ") + face.name);
    }
    const int inset = frameWidth + 6;
    int minX = inset, minY = inset, maxX = m.w - 1 - inset, maxY = m.h - 1 - inset;
    if (!suited) {
        // Winds and dragons share nothing with each other: let each fill the face.
        minX = m.w, minY = m.h, maxX = 0, maxY = 0;
    }
    for (size_t i : keep) {
        // Art reaching into the frame margin would be cut: widen the crop for it.
        minX = std::min(minX, parts[i].minX);
        minY = std::min(minY, parts[i].minY);
        maxX = std::max(maxX, parts[i].maxX);
        maxY = std::max(maxY, parts[i].maxY);
    }

    std::vector<Color> colour(parts.size(), pal::suitInk);
    float splitRow = -1.0f;  // characters: ink above this row, red below
    if (suit == 'c' || suit == 't') {
        // Placed by position, not by counting shapes: touching dots (the columns of eight)
        // join into one shape.
        int inkX0 = m.w, inkY0 = m.h, inkX1 = 0, inkY1 = 0;
        for (size_t i : keep) {
            inkX0 = std::min(inkX0, parts[i].minX);
            inkY0 = std::min(inkY0, parts[i].minY);
            inkX1 = std::max(inkX1, parts[i].maxX);
            inkY1 = std::max(inkY1, parts[i].maxY);
        }
        for (size_t i : keep) {
            float u = (parts[i].cx() - float(inkX0)) / float(std::max(1, inkX1 - inkX0));
            float v = (parts[i].cy() - float(inkY0)) / float(std::max(1, inkY1 - inkY0));
            colour[i] = suit == 'c' ? dotColour(number, u, v) : stickColour(number, u, v);
        }
        if (suit == 'c' && number == 1) {
            // The big single dot: rings from the outside in.
            std::vector<size_t> rings = keep;
            std::sort(rings.begin(), rings.end(), [&](size_t a, size_t b) {
                return (parts[a].maxX - parts[a].minX) > (parts[b].maxX - parts[b].minX);
            });
            const Color order[] = {pal::suitBlue, pal::suitGreen, pal::suitRed, pal::suitGreen, pal::suitRed};
            for (size_t k = 0; k < rings.size(); ++k) colour[rings[k]] = order[std::min<size_t>(k, 4)];
        }
        if (suit == 't' && number == 1) {
            // The bird: a green body with red details.
            size_t largest = keep[0];
            for (size_t i : keep)
                if (parts[i].area > parts[largest].area) largest = i;
            for (size_t i : keep)
                colour[i] =
                    (i == largest || parts[i].area > parts[largest].area * 0.25) ? pal::suitGreen : pal::suitRed;
        }
    } else if (suit == 'w') {
        // The numeral above in ink, the wan sign below in red: split at the widest empty band
        // of rows near the middle.
        std::vector<float> rowInk(size_t(m.h), 0.0f);
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                int l = label[size_t(y) * m.w + x];
                if (l >= 0 && kept[size_t(l)]) rowInk[size_t(y)] += g.coverage.at(x, y);  // before emboldening
            }
        // The numeral and the sign sit at the same place on every character face: take the
        // empty band of rows nearest to the line between them.
        const float expected = float(minY) + float(maxY - minY) * 0.42f;
        int bestStart = (minY + maxY) / 2, bestLen = 0;
        float bestDist = 1e9f;
        for (int y = minY; y < maxY;) {
            if (rowInk[size_t(y)] > 0.5f) {
                ++y;
                continue;
            }
            int start = y;
            while (y < maxY && rowInk[size_t(y)] <= 0.5f) ++y;
            float dist = std::fabs(0.5f * float(start + y) - expected);
            if (y - start >= 4 && dist < bestDist) {
                bestDist = dist;
                bestLen = y - start;
                bestStart = start;
            }
        }
        // By rows, not by parts: emboldening may join the numeral to the sign.
        splitRow = float(bestStart) + float(bestLen) * 0.5f;
    } else {
        Color c = pal::suitInk;
        if (name == "mjpng_cc") c = pal::suitRed;
        if (name == "mjpng_ff") c = pal::suitGreen;
        if (name == "mjpng_bb") c = pal::suitBlue;
        for (size_t i : keep) colour[i] = c;
    }

    // Coloured art cropped to its content.
    const int pad = 8;
    int cw = maxX - minX + 1 + 2 * pad, ch = maxY - minY + 1 + 2 * pad;
    Image art(cw, ch);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            int l = label[size_t(y) * m.w + x];
            if (l < 0 || !kept[size_t(l)]) continue;
            float a = m.at(x, y);
            const Color& c = splitRow < 0 ? colour[size_t(l)] : (float(y) < splitRow ? pal::suitInk : pal::suitRed);
            float* d = art.at(x - minX + pad, y - minY + pad);
            d[0] = c.r * a;
            d[1] = c.g * a;
            d[2] = c.b * a;
            d[3] = a;
        }

    // The corner index leaves its corner free: the art moves into the rest of the face.
    const CornerIndex corner = cornerIndex(face);
    const float room = corner.text ? 0.72f : 1.0f;
    const float boxW = 104 * U * room, boxH = 110 * U * room;
    const int shift = corner.text ? int(104 * U * (1.0f - room) * 0.5f) : 0;
    const int boxX = (int(S) - int(boxW)) / 2 + shift, boxY = (int(S) - int(boxH)) / 2 + shift;
    Image base = tileBase(false);  // a copy to draw on
    if (splitRow >= 0) {
        // The numeral tells one character face from another: it gets the upper two thirds of
        // its place, and the sign they all share a small place below.
        auto part = [&](bool upper) {
            int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    int l = label[size_t(y) * m.w + x];
                    if (l < 0 || !kept[size_t(l)] || (float(y) < splitRow) != upper || m.at(x, y) <= 0.02f) continue;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            if (x1 < 0) throw std::runtime_error(std::string("no numeral or sign found in ") + face.name);
            return std::array<int, 4>{x0 - minX + pad, y0 - minY + pad, x1 - minX + pad, y1 - minY + pad};
        };
        auto crop = [&](const std::array<int, 4>& r) {
            Image out(r[2] - r[0] + 1 + 2 * pad, r[3] - r[1] + 1 + 2 * pad);
            for (int y = r[1]; y <= r[3]; ++y)
                for (int x = r[0]; x <= r[2]; ++x) {
                    const float* s = art.at(x, y);
                    float* d = out.at(x - r[0] + pad, y - r[1] + pad);
                    for (int c = 0; c < 4; ++c) d[c] = s[c];
                }
            return out;
        };
        const Image numeral = crop(part(true)), sign = crop(part(false));
        // The height cap keeps a tall numeral off the sign, the width cap a wide one inside the face.
        const float nk = std::min(boxW * 0.96f / float(numeral.w), boxH * 0.7f / float(numeral.h));
        // Flat numerals (one, two, three) are stretched upright, so their strokes stand apart.
        const float stretch = std::clamp(boxH * 0.62f / (float(numeral.h) * nk), 1.0f, 1.8f);
        const float sk = std::min(boxW * 0.5f / float(sign.w), boxH * 0.27f / float(sign.h));
        const int nw = std::max(1, int(std::lround(float(numeral.w) * nk))),
                  nh = std::max(1, int(std::lround(float(numeral.h) * nk * stretch)));
        const int sw = std::max(1, int(std::lround(float(sign.w) * sk))),
                  sh = std::max(1, int(std::lround(float(sign.h) * sk)));
        drawImage(base, resized(numeral, nw, nh), boxX + (int(boxW) - nw) / 2, boxY + (int(boxH * 0.72f) - nh) / 2);
        drawImage(base, resized(sign, sw, sh), boxX + (int(boxW) - sw) / 2, boxY + int(boxH) - sh);
    } else {
        // Fit into the face area inside the border, keeping the proportions.
        float k = std::min(boxW / float(cw), boxH / float(ch));
        int tw = std::max(1, int(std::lround(float(cw) * k))), th = std::max(1, int(std::lround(float(ch) * k)));
        drawImage(base, resized(art, tw, th), boxX + (int(boxW) - tw) / 2, boxY + (int(boxH) - th) / 2);
    }
    if (corner.text && index) {
        // A badge of the index colour with the letter or digit cut out in ivory: a patch of colour
        // large enough to tell the faces apart from afar, the sign readable up close.
        const float cx = 29 * U, cy = 29 * U;
        fillShape(base, badgeShape(corner.badge, cx, cy), corner.colour);
        // Light badges take a dark sign.
        const bool light = 0.3f * corner.colour.r + 0.59f * corner.colour.g + 0.11f * corner.colour.b > 0.55f;
        const Color sign = light ? pal::suitInk : pal::ivoryLight;
        // Six and nine are one digit turned over, as a tile may be: they are underlined.
        const bool underlined = *corner.text == '6' || *corner.text == '9';
        drawText(base, *index, corner.text, (underlined ? 29 : 33) * U, cx, cy + (underlined ? 9 : 12) * U, solid(sign),
                 Align::Center);
        if (underlined) fillShape(base, roundRect(cx, cy + 13 * U, 6 * U, 1.5f * U, 0.7f * U), sign);
    }
    return downsample(base, kSuper);
}

Image emojiPicture(const Font& emoji, const Face& face) {
    Image src = emoji.colorGlyph(face.glyph);
    recolour(src, face.recolour);
    Image base = smallTileBase();
    const float box = 100.0f * kSize / 128.0f;
    float k = std::min(box / float(src.w), box / float(src.h));
    int tw = int(std::lround(float(src.w) * k)), th = int(std::lround(float(src.h) * k));
    Image art = resized(src, tw, th);
    int ox = (kSize - tw) / 2, oy = (kSize - th) / 2;
    // A soft shadow lifts the picture off the ivory.
    const float unit = kSize / 128.0f;
    const int sx = int(std::lround(unit)), sy = int(std::lround(2 * unit));
    Mask sh(kSize, kSize);
    Mask a = alphaOf(art);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int dx = ox + x + sx, dy = oy + y + sy;
            if (dx < kSize && dy < kSize) sh.ref(dx, dy) = a.at(x, y);
        }
    fill(base, blurred(sh, 3.0f * unit), pal::shadow, 0, 0, 0.28f);
    drawImage(base, art, ox, oy);
    return base;
}

}  // namespace faces
