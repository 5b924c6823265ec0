// bakefont: a glyph atlas of the interface fonts (DejaVu Sans and DejaVu Sans Bold) with
// per-glyph metrics, so interface text can be drawn without FreeType at run time.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Image.h"
#include "kit/Manifest.h"
#include "kit/Text.h"

using nlohmann::json;

namespace {

// Rasterising, line metrics and kerning all use this one size, and the JSON records it, so text at
// 24 pixels takes half of each stored metric.
constexpr float kPixelSize = 48.0f;
constexpr int kPad = 2;  // empty border around every glyph, so filtering never bleeds
constexpr int kAtlasWidth = 1024;

// Gives 95 ASCII characters plus 14 symbols, 109 per face. Keep the list free of duplicates: each
// entry gets its own atlas cell and JSON record.
std::vector<char32_t> codepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c <= 126; ++c) cps.push_back(c);
    // A few symbols the interface may want: copyright, degree, middle dot, times, bullet,
    // ellipsis, arrows, stars, check mark, note, clockwise arrow.
    for (char32_t c :
         {0xA9, 0xB0, 0xB7, 0xD7, 0x2013, 0x2022, 0x2026, 0x2190, 0x2192, 0x2605, 0x2606, 0x2713, 0x266A, 0x21BB})
        cps.push_back(c);
    return cps;
}

// Two decimals are plenty for pixel metrics and keep the file readable.
double r2(float v) { return std::round(double(v) * 100.0) / 100.0; }

// One glyph of one face. `face` indexes both `fonts` and `names` in run(); `x`, `y` stay 0 until
// packing and then mark the top left of the coverage itself, inside its border.
struct Baked {
    char32_t cp;
    int face;
    bake::Font::Glyph g;
    int x = 0, y = 0;
};

// Rasterises both faces into one list, packs that list into a shared atlas, then writes the
// picture, the JSON and the manifest fragment. Packing has to finish first, as the pixel copy and
// the JSON both read the positions it stores.
int run(int argc, char** argv) {
    bake::Args args(argc, argv);
    const std::string out = args.get("out");
    const std::string names[2] = {"regular", "bold"};
    const bake::Font fonts[2] = {bake::Font(args.get("regular")), bake::Font(args.get("bold"))};

    std::vector<Baked> glyphs;
    for (int f = 0; f < 2; ++f)
        for (char32_t cp : codepoints()) {
            // A character missing from either face stops the tool before it has written anything.
            if (!fonts[f].hasGlyph(cp))
                throw std::runtime_error("font " + fonts[f].path() + " lacks U+" + std::to_string(unsigned(cp)));
            glyphs.push_back({cp, f, fonts[f].glyph(cp, kPixelSize)});
        }

    // Shelf packing, tallest first, so rows waste little height.
    std::vector<size_t> order(glyphs.size());
    // Indices are sorted, not the glyphs, so the JSON keeps codepoint order. The stable sort
    // leaves glyphs of equal height in list order, which keeps the layout repeatable.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return glyphs[a].g.coverage.h > glyphs[b].g.coverage.h; });
    int x = 0, y = 0, rowH = 0;
    for (size_t i : order) {
        Baked& b = glyphs[i];
        int w = b.g.coverage.w + 2 * kPad, h = b.g.coverage.h + 2 * kPad;
        // A cell that ends exactly at the right edge still fits. At x = 1000 a 34-pixel cell would
        // reach 1034, past 1024, so it opens a new row below the tallest cell of the current one.
        if (x + w > kAtlasWidth) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        b.x = x + kPad;
        b.y = y + kPad;
        x += w;
        rowH = std::max(rowH, h);
    }
    // The last row is still open, so its height is added here. The result is rounded up to a power
    // of two: 300 used rows give 512.
    int height = 1;
    while (height < y + rowH) height *= 2;

    bake::Mask atlas(kAtlasWidth, height);
    // A glyph with empty coverage copies no pixels, but it still has a cell and a JSON entry, so
    // its advance is kept.
    for (const Baked& b : glyphs)
        for (int yy = 0; yy < b.g.coverage.h; ++yy)
            for (int xx = 0; xx < b.g.coverage.w; ++xx) atlas.ref(b.x + xx, b.y + yy) = b.g.coverage.at(xx, yy);
    bake::makeParentDirs(out + "/Fonts/ui.png");
    bake::savePngGray(atlas, out + "/Fonts/ui.png");

    json faces = json::array();
    for (int f = 0; f < 2; ++f) {
        bake::Font::LineMetrics lm = fonts[f].metrics(kPixelSize);
        json list = json::array();
        for (const Baked& b : glyphs) {
            if (b.face != f) continue;
            list.push_back({{"codepoint", unsigned(b.cp)},
                            {"x", b.x},
                            {"y", b.y},
                            {"w", b.g.coverage.w},
                            {"h", b.g.coverage.h},
                            {"bearingX", b.g.left},
                            {"bearingY", b.g.top},
                            {"advance", r2(b.g.advance)}});
        }
        json kern = json::array();
        // Only printable ASCII pairs without the space are tried, 94 x 94 per face; the symbols
        // get no kerning entries.
        for (char32_t l = 33; l <= 126; ++l)
            for (char32_t r = 33; r <= 126; ++r) {
                float k = fonts[f].kerning(l, r, kPixelSize);
                // Drops adjustments under a quarter pixel at 48 pixels to keep the table short:
                // -0.2 is left out, -0.25 stays.
                if (std::fabs(k) >= 0.25f) kern.push_back({unsigned(l), unsigned(r), r2(k)});
            }
        faces.push_back({{"name", names[f]},
                         {"ascent", r2(lm.ascent)},
                         {"descent", r2(lm.descent)},
                         {"lineHeight", r2(lm.lineHeight)},
                         {"glyphs", list},
                         {"kerning", kern}});
    }
    json doc = {{"comment",
                 "Glyph atlas: plain alpha coverage; rects in atlas pixels (top-left origin); bearingY is the "
                 "glyph top above the baseline; all metrics in pixels at pixelSize; kerning entries are "
                 "[left, right, adjustment]"},
                {"atlas", "ui.png"},
                {"type", "alpha"},
                {"pixelSize", kPixelSize},
                {"width", kAtlasWidth},
                {"height", height},
                {"padding", kPad},
                {"faces", faces}};
    std::ofstream o(out + "/Fonts/ui.json", std::ios::binary | std::ios::trunc);
    o << doc.dump(1) << "\n";
    // A failed open is caught here too, since writing to an unopened stream leaves it in a failed
    // state.
    if (!o) throw std::runtime_error("cannot write " + out + "/Fonts/ui.json");

    bake::Fragment fragment;
    // The paths here are relative to the output folder, whereas the JSON names its atlas relative
    // to itself.
    fragment.add("Fonts/ui", "Fonts/ui.json", bake::kFont,
                 {{"atlas", "Fonts/ui.png"}, {"width", kAtlasWidth}, {"height", height}});
    bake::addLicenses(fragment, args, out);
    fragment.write(args.get("fragment"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bake::runTool("bakefont", run, argc, argv); }
