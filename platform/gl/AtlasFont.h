#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/Font.h"
#include "platform/gl/GlImage.h"

namespace platform::gl {

// A font whose glyphs are pictures in one atlas: the baked interface atlas (Fonts/ui.png with
// its ui.json), or, while that is missing, one made at start from a TrueType font on the system.
class AtlasFont : public engine::ui::Font {
public:
    // Reads the glyph table and its atlas picture; null with a reason when either is unusable.
    static std::shared_ptr<AtlasFont> LoadBaked(const std::string& jsonPath, std::string* error);
    // Rasterises printable ASCII and a few symbols of the given fonts (bold may be empty).
    static std::shared_ptr<AtlasFont> FromTrueType(const std::string& regularPath, const std::string& boldPath,
                                                   float pixelSize, std::string* error);
    // The baked atlas under the asset folder, else DejaVu Sans from the system; null if neither.
    static std::shared_ptr<AtlasFont> LoadDefault(std::string* source);

    float baseSize() const override { return pixelSize_; }
    float lineHeight() const override { return lineHeight_; }
    float ascent() const override { return ascent_; }
    engine::ui::Glyph GetGlyph(uint32_t codepoint, bool bold) const override;

    // Glyph coverage, one channel, rows from the top (glyph rectangles count v from the top);
    // read again from the baked picture if its pixels were let go.
    const Coverage& atlas() const;
    // Lets a baked atlas's pixels go once they are on the GPU: atlas() reads them again for
    // another upload. A made-at-start atlas has no file to come back from and keeps them.
    void ReleasePixels();

private:
    using Face = std::unordered_map<uint32_t, engine::ui::Glyph>;
    float pixelSize_ = 48.0f;
    float lineHeight_ = 56.0f;
    float ascent_ = 44.0f;
    Face faces_[2];
    mutable Coverage atlas_;
    std::string atlasPath_;  // the baked picture; empty for an atlas made at start
};

}  // namespace platform::gl
