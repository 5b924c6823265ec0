/*
 * Supplies glyph metrics and the single coverage atlas they point into, either from a baked JSON
 * table with its image or by packing TrueType files at run time. Both loaders fill the same two
 * tables, slot 0 for regular and slot 1 for bold, with texture rectangles as fractions of the
 * atlas size. LoadDefault tries the baked font first and falls back to system fonts. A baked font
 * remembers its image path, so its pixels can be released and read again on demand; a packed font
 * has no such path and keeps them.
 */
#include "platform/gl/AtlasFont.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::gl {

using engine::ui::Glyph;

Glyph AtlasFont::GetGlyph(uint32_t cp, bool bold) const {
    // With no bold glyphs loaded, bold text uses the regular face.
    const Face& face = faces_[bold && !faces_[1].empty() ? 1 : 0];
    auto it = face.find(cp);
    if (it != face.end()) return it->second;
    // Characters the atlas lacks show as a question mark rather than vanishing from the layout.
    it = face.find('?');
    // Space and control codes are excluded, so a missing space becomes a gap, not a question mark.
    // At a pixel size of 48 the gap is 14.4.
    if (it != face.end() && cp > 32) return it->second;
    Glyph g;
    g.advance = pixelSize_ * 0.3f;
    return g;
}

std::shared_ptr<AtlasFont> AtlasFont::LoadBaked(const std::string& jsonPath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AtlasFont> {
        if (error) *error = jsonPath + ": " + why;
        return nullptr;
    };
    engine::FileText text = engine::ReadFileCapped(jsonPath, engine::kMaxAssetBytes);
    if (!text.ok()) return fail(text.error.empty() ? "cannot open" : text.error);
    // With exceptions turned off here, bad JSON comes back as a discarded value; the try block
    // below covers missing keys and wrong types.
    nlohmann::json doc = nlohmann::json::parse(text.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a glyph table");
    try {
        auto font = std::make_shared<AtlasFont>();
        font->pixelSize_ = doc.value("pixelSize", 48.0f);
        std::string atlasName = doc.value("atlas", std::string("ui.png"));
        // Keeps the trailing slash. Without any slash, npos + 1 wraps to 0 and the directory is
        // empty, leaving the atlas name relative to the working directory.
        std::string dir = jsonPath.substr(0, jsonPath.find_last_of('/') + 1);
        std::string atlasError;
        // Must precede the glyph loop, which divides by the atlas size.
        if (!LoadCoverage(dir + atlasName, font->atlas_, &atlasError)) return fail(atlasName + ": " + atlasError);
        font->atlasPath_ = dir + atlasName;
        const float w = static_cast<float>(font->atlas_.width), h = static_cast<float>(font->atlas_.height);
        const auto& faces = doc.at("faces");
        if (!faces.is_array() || faces.empty()) return fail("no faces");
        for (const auto& face : faces) {
            // Any name other than "bold" lands in the regular slot, where a repeated codepoint
            // replaces the earlier glyph.
            int slot = face.value("name", std::string("regular")) == "bold" ? 1 : 0;
            if (slot == 0) {
                font->ascent_ = face.value("ascent", font->pixelSize_ * 0.93f);
                font->lineHeight_ = face.value("lineHeight", font->pixelSize_ * 1.16f);
            }
            for (const auto& g : face.at("glyphs")) {
                Glyph glyph;
                float gw = g.value("w", 0.0f), gh = g.value("h", 0.0f);
                glyph.size = engine::Vector2(gw, gh);
                // The table gives the top edge above the baseline; subtracting the height gives
                // the bottom edge. A top of 35 and a height of 36 yield -1, one pixel below the
                // baseline.
                glyph.bearing = engine::Vector2(g.value("bearingX", 0.0f), g.value("bearingY", 0.0f) - gh);
                glyph.advance = g.value("advance", 0.0f);
                glyph.uvRect = engine::Vector4(g.value("x", 0.0f) / w, g.value("y", 0.0f) / h, gw / w, gh / h);
                glyph.visible = gw > 0 && gh > 0;
                font->faces_[slot][g.at("codepoint").get<uint32_t>()] = glyph;
            }
        }
        // GetGlyph falls back to slot 0, so a table with only a bold face fills that slot too.
        if (font->faces_[0].empty()) font->faces_[0] = font->faces_[1];
        if (font->faces_[0].empty()) return fail("no glyphs");
        return font;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

namespace {
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    engine::FileText file = engine::ReadFileCapped(path, engine::kMaxAssetBytes);
    if (!file.ok()) return false;
    out.assign(file.text.begin(), file.text.end());
    // An empty file counts as unreadable, so the font parser is never given an empty buffer.
    return !out.empty();
}
}  // namespace

std::shared_ptr<AtlasFont> AtlasFont::FromTrueType(const std::string& regularPath, const std::string& boldPath,
                                                   float pixelSize, std::string* error) {
    std::vector<unsigned char> files[2];
    if (!ReadFile(regularPath, files[0])) {
        if (error) *error = regularPath + ": cannot read";
        return nullptr;
    }
    // Bold is optional: if it cannot be read, the font is built from the regular face alone.
    bool haveBold = !boldPath.empty() && ReadFile(boldPath, files[1]);
    auto font = std::make_shared<AtlasFont>();
    font->pixelSize_ = pixelSize;
    const int width = 1024, height = 512;
    std::vector<unsigned char> coverage(static_cast<size_t>(width * height));
    stbtt_pack_context pack;
    // Both faces are packed through this one context into the same image, one byte per pixel, with
    // 2 pixels of padding so filtered sampling does not pick up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 2, nullptr)) {
        if (error) *error = "cannot pack glyphs";
        return nullptr;
    }
    // The printable ASCII range, codes 32 to 126.
    const int first = 32, count = 95;
    for (int slot = 0; slot < (haveBold ? 2 : 1); ++slot) {
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, files[slot].data(), stbtt_GetFontOffsetForIndex(files[slot].data(), 0))) {
            if (slot == 0) {
                stbtt_PackEnd(&pack);
                if (error) *error = regularPath + ": not a TrueType font";
                return nullptr;
            }
            // An unusable bold file leaves slot 1 empty, which GetGlyph treats as no bold.
            continue;
        }
        if (slot == 0) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            // Scales by the em square, as STBTT_POINT_SIZE does below, so line metrics and glyphs
            // agree.
            float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
            font->ascent_ = static_cast<float>(ascent) * scale;
            // Descent is negative below the baseline, so subtracting it adds to the height: 1900,
            // -480 and a gap of 0 make 2380 font units.
            font->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
        }
        std::vector<stbtt_packedchar> chars(count);
        stbtt_PackFontRange(&pack, files[slot].data(), 0, STBTT_POINT_SIZE(pixelSize), first, count, chars.data());
        for (int i = 0; i < count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            Glyph g;
            float gw = c.xoff2 - c.xoff, gh = c.yoff2 - c.yoff;
            g.size = engine::Vector2(gw, gh);
            // stb offsets grow downwards, so the negated lower offset is the bottom edge above the
            // baseline, the same convention as the baked table.
            g.bearing = engine::Vector2(c.xoff, -c.yoff2);
            g.advance = c.xadvance;
            g.uvRect =
                engine::Vector4(static_cast<float>(c.x0) / width, static_cast<float>(c.y0) / height,
                                static_cast<float>(c.x1 - c.x0) / width, static_cast<float>(c.y1 - c.y0) / height);
            // A glyph with an empty box, such as the space, still advances the pen.
            g.visible = c.x1 > c.x0 && c.y1 > c.y0;
            font->faces_[slot][static_cast<uint32_t>(first + i)] = g;
        }
    }
    stbtt_PackEnd(&pack);
    font->atlas_.width = width;
    font->atlas_.height = height;
    font->atlas_.alpha = std::move(coverage);
    return font;
}

const Coverage& AtlasFont::atlas() const {
    // Reads the image again only after a release. A failed read is logged, and the next call tries
    // again because the pixels are still empty.
    if (atlas_.alpha.empty() && !atlasPath_.empty()) {
        std::string error;
        if (!LoadCoverage(atlasPath_, atlas_, &error)) engine::Log::Error("Glyph atlas not read again: " + error);
    }
    return atlas_;
}

void AtlasFont::ReleasePixels() {
    // Without a path the pixels could not be restored, so they stay.
    if (atlasPath_.empty()) return;
    atlas_.alpha.clear();
    // clear() alone would keep the buffer's capacity allocated.
    atlas_.alpha.shrink_to_fit();
}

std::shared_ptr<AtlasFont> AtlasFont::LoadDefault(std::string* source) {
    std::string error;
    std::string baked = engine::Resources::AssetFile("Fonts/ui.json");
    if (auto font = LoadBaked(baked, &error)) {
        if (source) *source = baked;
        return font;
    }
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    // Passing no error string here keeps the baked font's failure reason in error for the messages
    // below.
    if (auto font = FromTrueType(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", 48.0f, nullptr)) {
        if (source) *source = dir + "DejaVuSans.ttf, for want of the glyph atlas (" + error + ")";
        return font;
    }
    if (source) *source = error;
    return nullptr;
}

}  // namespace platform::gl
