// The interface glyph atlas: both faces cover printable ASCII, every glyph's rectangle
// lies in the atlas, holds ink, and overlaps no other.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "AssetSupport.h"

using namespace assets;
using nlohmann::json;

namespace {

// The parser throws on a missing or malformed file, so the test fails here and not on an empty
// document.
json atlasDoc() {
    std::ifstream in(path("Fonts/ui.json"));
    return json::parse(in);
}

}  // namespace

TEST(GlyphAtlas, BothFacesCoverAsciiWithInkInsideTheirRects) {
    json doc = atlasDoc();
    // A missing picture loads as 0 x 0, which the size checks below catch before any pixel is
    // read.
    Picture atlas = loadPng("Fonts/" + doc.at("atlas").get<std::string>());
    ASSERT_EQ(atlas.w, doc.at("width").get<int>());
    ASSERT_EQ(atlas.h, doc.at("height").get<int>());
    // One entry per atlas pixel, -1 while free. Both faces share it, so an overlap between faces
    // is caught too.
    std::vector<int> owner(size_t(atlas.w) * size_t(atlas.h), -1);
    int glyphIndex = 0;
    ASSERT_EQ(doc.at("faces").size(), 2u);
    for (const json& face : doc.at("faces")) {
        SCOPED_TRACE(face.at("name").get<std::string>());
        float ascent = face.at("ascent"), descent = face.at("descent"), lineHeight = face.at("lineHeight");
        EXPECT_GT(ascent, 0.0f);
        EXPECT_LT(descent, 0.0f);
        // Descent is negative, so subtracting it adds: ascent 20 and descent -5 need a line height
        // of at least 24.99.
        EXPECT_GE(lineHeight, ascent - descent - 0.01f);
        std::set<unsigned> covered;
        for (const json& g : face.at("glyphs")) {
            unsigned cp = g.at("codepoint");
            covered.insert(cp);
            int x = g.at("x"), y = g.at("y"), w = g.at("w"), h = g.at("h");
            EXPECT_GT(g.at("advance").get<float>(), 0.0f) << cp;
            // Stops the test, since the pixel loops below index the atlas and owner without bounds
            // checks.
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= atlas.w && y + h <= atlas.h)
                << "glyph " << cp << " outside the atlas";
            // A space has no ink and may have an empty rectangle; its advance and bounds are
            // already checked.
            if (cp == 32) continue;
            ASSERT_GT(w * h, 0) << "glyph " << cp << " is empty";
            int ink = 0;
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) {
                    // Ink is judged by the red channel alone: 129 counts, 128 does not.
                    ink += atlas.at(xx, yy)[0] > 128 ? 1 : 0;
                    int& o = owner[size_t(yy) * size_t(atlas.w) + size_t(xx)];
                    EXPECT_EQ(o, -1) << "glyph " << cp << " overlaps another";
                    o = glyphIndex;
                }
            EXPECT_GT(ink, 0) << "glyph " << cp << " has no ink";
            ++glyphIndex;
        }
        for (unsigned cp = 32; cp <= 126; ++cp) EXPECT_TRUE(covered.count(cp)) << "missing " << cp;
    }
}
