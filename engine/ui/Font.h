#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Utf8.h"

namespace engine::ui {

struct Glyph {
    Vector4 uvRect{0, 0, 0, 0};  // x, y, width, height in the atlas, 0..1
    Vector2 size{0.0f};          // quad size in pixels at the font's base size
    Vector2 bearing{0.0f};       // offset of the quad's bottom-left from the pen, y up
    float advance = 0.0f;
    bool visible = false;
};

// Glyph metrics at a base pixel size; text scales them to its font size. The window installs
// the baked atlas; without it a plain fixed-width font serves layout (headless runs and tests).
class Font {
public:
    virtual ~Font() = default;
    virtual float baseSize() const = 0;
    virtual float lineHeight() const = 0;  // at base size
    virtual float ascent() const = 0;
    virtual Glyph GetGlyph(uint32_t codepoint, bool bold) const = 0;

    static const Font& Current();
    static void Install(std::shared_ptr<Font> font);
};

class FixedFont : public Font {
public:
    float baseSize() const override { return 48.0f; }
    float lineHeight() const override { return 56.0f; }
    float ascent() const override { return 38.0f; }
    Glyph GetGlyph(uint32_t codepoint, bool bold) const override;
};

using engine::DecodeUtf8;

}  // namespace engine::ui
