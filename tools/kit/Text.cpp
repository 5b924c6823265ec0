/*
 * Rasterises text and single glyphs with FreeType into coverage masks or colour images. A UTF-8
 * string is decoded to code points, walked left to right with a fractional pen and summed into one
 * padded line mask, which is then copied into a canvas-sized mask or filled straight onto an
 * image. A face holds one glyph slot, so a bitmap has to be copied out before the next load.
 * Decoding and glyph loading failures surface as std::runtime_error.
 */
#include "kit/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace bake {

std::u32string utf8to32(const std::string& s) {
    std::u32string out;
    size_t bad = 0;
    if (!engine::DecodeUtf8Strict(s, out, &bad))
        throw std::runtime_error("invalid UTF-8 in baked text at byte " + std::to_string(bad));
    return out;
}

namespace {
FT_Library library() {
    // Initialised on the first call only. If initialisation throws, the static stays unset and the
    // next call tries again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType initialisation failed");
        return l;
    }();
    return lib;
}
}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    // Starts at -1 so the first real size never matches; mutable because setSize is const.
    mutable float currentSize = -1;
    void setSize(float px) const {
        if (face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(face)) return;
        if (px == currentSize) return;
        // 26.6 fixed point; character height in pixels (em size).
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(px * 64.0f)), 72, 72))
            throw std::runtime_error("cannot set font size");
        currentSize = px;
    }
};

Font::Font(const std::string& path, int faceIndex) : impl_(std::make_unique<Impl>()), path_(path) {
    if (FT_New_Face(library(), path.c_str(), faceIndex, &impl_->face))
        throw std::runtime_error("cannot open font " + path + " (is its font package installed?)");
}

Font::~Font() {
    if (impl_ && impl_->face) FT_Done_Face(impl_->face);
}

bool Font::hasGlyph(char32_t cp) const { return FT_Get_Char_Index(impl_->face, FT_ULong(cp)) != 0; }

// A code point the face lacks maps to index 0 and draws the font's missing-glyph shape instead of
// throwing; call hasGlyph first where that matters.
Font::Glyph Font::glyph(char32_t cp, float pxSize) const {
    impl_->setSize(pxSize);
    FT_Face f = impl_->face;
    FT_UInt idx = FT_Get_Char_Index(f, FT_ULong(cp));
    // Unhinted outlines keep the designed shapes; the pictures are scaled later anyway.
    if (FT_Load_Glyph(f, idx, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) throw std::runtime_error("cannot load glyph");
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL)) throw std::runtime_error("cannot render glyph");
    Glyph g;
    const FT_Bitmap& bm = f->glyph->bitmap;
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.advance = float(f->glyph->advance.x) / 64.0f;
    // A space has an empty bitmap but still an advance, so it keeps an empty mask and moves the
    // pen.
    if (bm.width > 0 && bm.rows > 0) {
        g.coverage = Mask(int(bm.width), int(bm.rows));
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                g.coverage.ref(int(x), int(y)) = float(bm.buffer[y * unsigned(bm.pitch) + x]) / 255.0f;
    }
    return g;
}

Image Font::colorGlyph(char32_t cp) const {
    FT_Face f = impl_->face;
    if (f->num_fixed_sizes > 0 && FT_Select_Size(f, 0)) throw std::runtime_error("cannot select colour strike");
    FT_UInt idx = FT_Get_Char_Index(f, FT_ULong(cp));
    // Unlike glyph(), a missing character is an error here, not a placeholder picture.
    if (idx == 0) throw std::runtime_error("colour glyph missing in " + path_);
    if (FT_Load_Glyph(f, idx, FT_LOAD_COLOR | FT_LOAD_RENDER)) throw std::runtime_error("cannot load colour glyph");
    const FT_Bitmap& bm = f->glyph->bitmap;
    // The copy below reads four bytes per pixel, so other bitmap formats must be turned away
    // first.
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) throw std::runtime_error("glyph is not a colour bitmap");
    Image img(int(bm.width), int(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x) {
            const unsigned char* s = bm.buffer + y * unsigned(bm.pitch) + x * 4;
            float* d = img.at(int(x), int(y));
            // FreeType stores blue, green, red, alpha; indices 2, 1, 0 turn that into red, green,
            // blue.
            d[0] = float(s[2]) / 255.0f;  // already premultiplied
            d[1] = float(s[1]) / 255.0f;
            d[2] = float(s[0]) / 255.0f;
            d[3] = float(s[3]) / 255.0f;
        }
    return img;
}

Font::LineMetrics Font::metrics(float pxSize) const {
    impl_->setSize(pxSize);
    FT_Face f = impl_->face;
    // Font units to pixels: with 2048 units per em at 32 px the scale is 1/64, so an ascender of
    // 1900 gives 29.6875, unrounded.
    float scale = pxSize / float(f->units_per_EM);
    return {float(f->ascender) * scale, float(f->descender) * scale, float(f->height) * scale};
}

float Font::kerning(char32_t left, char32_t right, float pxSize) const {
    FT_Face f = impl_->face;
    if (!FT_HAS_KERNING(f)) return 0.0f;
    impl_->setSize(pxSize);
    FT_Vector k{};
    FT_Get_Kerning(f, FT_Get_Char_Index(f, FT_ULong(left)), FT_Get_Char_Index(f, FT_ULong(right)), FT_KERNING_UNFITTED,
                   &k);
    return float(k.x) / 64.0f;
}

// Works in two passes, because the mask's size is known only after every glyph has been placed:
// the first collects glyphs and pen positions, the second adds them into the mask.
Mask Font::line(const std::u32string& text, float pxSize, int pad, int* baseline, float* width, float tracking) const {
    struct Placed {
        Glyph g;
        float x;
    };
    std::vector<Placed> placed;
    float pen = 0;
    int top = 0, bottom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Kerning and tracking apply between neighbours only, so neither end of the line carries
        // extra space.
        if (i > 0) pen += kerning(text[i - 1], text[i], pxSize) + tracking;
        Glyph g = glyph(text[i], pxSize);
        top = std::max(top, g.top);
        bottom = std::max(bottom, g.coverage.h - g.top);
        float adv = g.advance;
        placed.push_back({std::move(g), pen});
        pen += adv;
    }
    LineMetrics lm = metrics(pxSize);
    // The font's own ascent and descent set a minimum height, so "ace" and "Ag" share a baseline
    // row unless a glyph reaches beyond them.
    top = std::max(top, int(std::ceil(lm.ascent)));
    bottom = std::max(bottom, int(std::ceil(-lm.descent)));
    int w = int(std::ceil(pen)) + 2 * pad + 2;
    int h = top + bottom + 2 * pad;
    Mask m(w, h);
    for (const Placed& p : placed) {
        int ox = pad + int(std::lround(p.x)) + p.g.left;
        int oy = pad + top - p.g.top;
        for (int y = 0; y < p.g.coverage.h; ++y)
            for (int x = 0; x < p.g.coverage.w; ++x) {
                int dx = ox + x, dy = oy + y;
                // A glyph may overhang its advance by more than the padding; those pixels are cut
                // off.
                if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
                float& d = m.ref(dx, dy);
                // Touching glyphs add up at shared edges, capped at full coverage: 0.7 + 0.6 gives
                // 1.
                d = std::min(1.0f, d + p.g.coverage.at(x, y));
            }
    }
    if (baseline) *baseline = pad + top;
    if (width) *width = pen;
    return m;
}

namespace {

// One line of text and the canvas position of its mask's corner, for `align` at (x, y) on the baseline.
struct PlacedLine {
    Mask mask;
    int x = 0, y = 0;
};

PlacedLine placeLine(const Font& font, const std::string& utf8, float pxSize, float x, float y, Align align,
                     float tracking) {
    int base = 0;
    float width = 0;
    const int pad = 2;
    Mask mask = font.line(utf8to32(utf8), pxSize, pad, &base, &width, tracking);
    float left = x;
    if (align == Align::Center) left = x - width * 0.5f;
    if (align == Align::Right) left = x - width;
    // The padding and baseline are subtracted so that the text, not the mask's corner, lands on
    // (x, y). Centred at x = 100 with width 40, left is 80 and the mask starts at 78.
    return {std::move(mask), int(std::lround(left)) - pad, int(std::lround(y)) - base};
}

}  // namespace

Mask textMask(const Font& font, const std::string& utf8, float pxSize, int canvasW, int canvasH, float x, float y,
              Align align, float tracking) {
    PlacedLine line = placeLine(font, utf8, pxSize, x, y, align, tracking);
    const Mask& lineMask = line.mask;
    const int ox = line.x, oy = line.y;
    Mask m(canvasW, canvasH);
    for (int yy = 0; yy < lineMask.h; ++yy)
        for (int xx = 0; xx < lineMask.w; ++xx) {
            int dx = ox + xx, dy = oy + yy;
            if (dx < 0 || dy < 0 || dx >= canvasW || dy >= canvasH) continue;
            m.ref(dx, dy) = std::max(m.at(dx, dy), lineMask.at(xx, yy));
        }
    return m;
}

void drawText(Image& dst, const Font& font, const std::string& utf8, float pxSize, float x, float y, const Paint& paint,
              Align align, float tracking, float opacity) {
    PlacedLine line = placeLine(font, utf8, pxSize, x, y, align, tracking);
    fill(dst, line.mask, paint, line.x, line.y, opacity);
}

// Repeats the pen steps of Font::line and must stay in step with them, or fitted and aligned text
// will disagree with what is drawn.
float textWidth(const Font& font, const std::string& utf8, float pxSize, float tracking) {
    std::u32string t = utf8to32(utf8);
    float pen = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (i > 0) pen += font.kerning(t[i - 1], t[i], pxSize) + tracking;
        pen += font.glyph(t[i], pxSize).advance;
    }
    return pen;
}

// Steps down one pixel at a time and stops at 6 or just below, even if the text is still too wide:
// from 20.5 the smallest result is 5.5.
float fitSize(const Font& font, const std::string& utf8, float maxPx, float maxWidth, float tracking) {
    float px = maxPx;
    while (px > 6.0f && textWidth(font, utf8, px, tracking) > maxWidth) px -= 1.0f;
    return px;
}

}  // namespace bake
