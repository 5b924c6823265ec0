// bakeicon: the game's icon, a tile of the game's own look (ivory face, jade body, the red
// dragon's character in the mahjong suit red), as hicolor PNGs at the usual sizes and as a
// scalable SVG drawn from the same shapes and the same glyph outline.
//   bakeicon --out DIR --id APP_ID --cjk FONT --assets ASSET_DIR --fragment LIST.json
// writes DIR/hicolor/NxN/apps/APP_ID.png, DIR/hicolor/scalable/apps/APP_ID.svg, the web app's
// icons DIR/web/icon-192.png, icon-512.png and icon-maskable-512.png, and the window's icon
// ASSET_DIR/App/icon.png, listed in LIST.json for the asset manifest.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "kit/Manifest.h"
#include "kit/Palette.h"
#include "kit/Shapes.h"
#include "kit/Text.h"

using namespace bake;
namespace pal = bake::palette;

namespace {

// The design, on a 512 x 512 canvas.
constexpr float kDesign = 512.0f;
struct Box {
    float cx, cy, half, radius;
};
constexpr Box kBody{270.0f, 282.0f, 206.0f, 70.0f};  // the tile's side, seen below and right
constexpr Box kFace{242.0f, 250.0f, 206.0f, 66.0f};  // the face
constexpr Box kRim{242.0f, 250.0f, 178.0f, 44.0f};   // the thin border inside the face
constexpr float kRimHalfWidth = 7.0f;
constexpr char32_t kGlyph = U'\u4E2D';  // 中, the red dragon
constexpr float kGlyphPx = 320.0f;      // the glyph's em size on the design canvas
constexpr float kBolden = 9.0f;         // its strokes widened by this on each side
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSuper = 4;
constexpr int kWindowIcon = 128;
// A maskable icon is cut to any shape inside its middle 80 %: the tile sits within that, on the
// page's own background colour to the edges.
constexpr float kMaskableTile = 0.72f;
constexpr uint32_t kPageBackground = 0x101820;

std::string hexText(const Color& c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return s;
}

// The glyph's outline in font units, and where its pen sits on the design canvas so that its
// ink is centred on the face.
struct GlyphOutline {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    float penX = 0, penY = 0;  // design canvas, y down
    float unitScale = 0;       // design pixels per font unit
    explicit GlyphOutline(const std::string& path) {
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, path.c_str(), 0, &face))
            throw std::runtime_error("cannot open font " + path + " (is its font package installed?)");
        if (FT_Load_Char(face, FT_ULong(kGlyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            throw std::runtime_error("no outline for the icon's glyph in " + path);
        unitScale = kGlyphPx / float(face->units_per_EM);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        penX = kFace.cx - float(box.xMin + box.xMax) / 2.0f * unitScale;
        penY = kFace.cy + float(box.yMin + box.yMax) / 2.0f * unitScale;
    }
    ~GlyphOutline() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // SVG path data in font units (y up; the element's transform flips it).
    std::string svgPath() const {
        std::ostringstream d;
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* u) {
            *static_cast<std::ostringstream*>(u) << "M" << to->x << " " << to->y;
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* u) {
            *static_cast<std::ostringstream*>(u) << "L" << to->x << " " << to->y;
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
            *static_cast<std::ostringstream*>(u) << "Q" << c->x << " " << c->y << " " << to->x << " " << to->y;
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
            *static_cast<std::ostringstream*>(u)
                << "C" << c1->x << " " << c1->y << " " << c2->x << " " << c2->y << " " << to->x << " " << to->y;
            return 0;
        };
        FT_Outline outline = face->glyph->outline;
        if (FT_Outline_Decompose(&outline, &funcs, &d)) throw std::runtime_error("cannot read the glyph's outline");
        return d.str();
    }
};

Sdf shape(const Box& b, float k) { return roundRect(b.cx * k, b.cy * k, b.half * k, b.half * k, b.radius * k); }

Image drawIcon(int size, const Font& cjk, const GlyphOutline& glyph) {
    const int n = size * kSuper;
    const float k = float(n) / kDesign;
    Image img(n, n);
    fillShape(img, shape(kBody, k),
              verticalGradient(kBody.cy * k - kBody.half * k, pal::jade, kBody.cy * k + kBody.half * k, pal::jadeDark));
    fillShape(
        img, shape(kFace, k),
        verticalGradient(kFace.cy * k - kFace.half * k, pal::ivoryLight, kFace.cy * k + kFace.half * k, pal::ivory));
    fillShape(img, outline(shape(kRim, k), kRimHalfWidth * k), pal::jade);
    Font::Glyph g = cjk.glyph(kGlyph, kGlyphPx * k);
    if (g.coverage.w == 0) throw std::runtime_error("the icon's glyph is blank");
    // The font's strokes are drawn for text: widened, they hold at the smallest sizes. The
    // glyph's bitmap is tight around its ink, so give the widening room first.
    const int pad = int(std::ceil(kBolden * k)) + 2;
    Mask room(g.coverage.w + 2 * pad, g.coverage.h + 2 * pad);
    for (int y = 0; y < g.coverage.h; ++y)
        for (int x = 0; x < g.coverage.w; ++x) room.ref(x + pad, y + pad) = g.coverage.at(x, y);
    fill(img, offset(room, kBolden * k), pal::suitRed, int(std::lround(glyph.penX * k)) + g.left - pad,
         int(std::lround(glyph.penY * k)) - g.top - pad);
    return downsample(img, kSuper);
}

std::string drawSvg(const GlyphOutline& glyph) {
    auto rect = [](const Box& b) {
        std::ostringstream s;
        s << "x=\"" << b.cx - b.half << "\" y=\"" << b.cy - b.half << "\" width=\"" << 2 * b.half << "\" height=\""
          << 2 * b.half << "\" rx=\"" << b.radius << "\"";
        return s.str();
    };
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
        << "  <title>Tritile</title>\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\""
        << hexText(pal::jade) << "\"/><stop offset=\"1\" stop-color=\"" << hexText(pal::jadeDark)
        << "\"/></linearGradient>\n"
        << "    <linearGradient id=\"face\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\""
        << hexText(pal::ivoryLight) << "\"/><stop offset=\"1\" stop-color=\"" << hexText(pal::ivory)
        << "\"/></linearGradient>\n"
        << "  </defs>\n"
        << "  <rect " << rect(kBody) << " fill=\"url(#body)\"/>\n"
        << "  <rect " << rect(kFace) << " fill=\"url(#face)\"/>\n"
        << "  <rect " << rect(kRim) << " fill=\"none\" stroke=\"" << hexText(pal::jade) << "\" stroke-width=\""
        << 2 * kRimHalfWidth << "\"/>\n"
        << "  <path fill=\"" << hexText(pal::suitRed) << "\" stroke=\"" << hexText(pal::suitRed) << "\" stroke-width=\""
        << 2 * kBolden / glyph.unitScale << "\" stroke-linejoin=\"round\" transform=\"translate(" << glyph.penX << " "
        << glyph.penY << ") scale(" << glyph.unitScale << " " << -glyph.unitScale << ")\" d=\"" << glyph.svgPath()
        << "\"/>\n"
        << "</svg>\n";
    return svg.str();
}

int run(int argc, char** argv) {
    Args args(argc, argv);
    const std::string out = args.get("out"), id = args.get("id"), fontPath = args.get("cjk");
    Font cjk(fontPath);
    GlyphOutline glyph(fontPath);
    for (int size : kSizes) {
        const std::string path =
            out + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + id + ".png";
        makeParentDirs(path);
        savePng(drawIcon(size, cjk, glyph), path);
    }
    const std::string web = out + "/web/";
    makeParentDirs(web + "icon-192.png");
    savePng(drawIcon(192, cjk, glyph), web + "icon-192.png");
    savePng(drawIcon(512, cjk, glyph), web + "icon-512.png");
    Image maskable(512, 512);
    const Color back = hex(kPageBackground);
    for (size_t i = 0; i < maskable.px.size(); i += 4) {
        maskable.px[i] = back.r;
        maskable.px[i + 1] = back.g;
        maskable.px[i + 2] = back.b;
        maskable.px[i + 3] = 1.0f;
    }
    const int tile = int(std::lround(512 * kMaskableTile));
    drawImage(maskable, drawIcon(tile, cjk, glyph), (512 - tile) / 2, (512 - tile) / 2);
    savePng(maskable, web + "icon-maskable-512.png");
    // The window's own icon travels with the game's pictures, so any copy of them has it.
    const std::string windowIcon = args.get("assets") + "/App/icon.png";
    makeParentDirs(windowIcon);
    savePng(drawIcon(kWindowIcon, cjk, glyph), windowIcon);
    Fragment fragment;
    fragment.add("App/icon", "App/icon.png", kSprite, {{"width", kWindowIcon}, {"height", kWindowIcon}});
    fragment.write(args.get("fragment"));

    const std::string svgPath = out + "/hicolor/scalable/apps/" + id + ".svg";
    makeParentDirs(svgPath);
    std::ofstream svg(svgPath, std::ios::binary | std::ios::trunc);
    svg << drawSvg(glyph);
    if (!svg.flush()) throw std::runtime_error("cannot write " + svgPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("bakeicon", run, argc, argv); }
