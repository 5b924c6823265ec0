/*
 * Holds the one current font that text layout reads, starting with a fixed-metric font that needs
 * no atlas. Installing null brings that font back, so Current has a font to return.
 */
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {
std::shared_ptr<Font>& Slot() {
    static std::shared_ptr<Font> font = std::make_shared<FixedFont>();
    return font;
}
}  // namespace

const Font& Font::Current() { return *Slot(); }
void Font::Install(std::shared_ptr<Font> font) { Slot() = font ? std::move(font) : std::make_shared<FixedFont>(); }

Glyph FixedFont::GetGlyph(uint32_t cp, bool) const {
    Glyph g;
    g.advance = cp < 0x2E80 ? 28.0f : 48.0f;  // CJK characters are square
    g.visible = cp > 32;
    // An advance of 28 gives a 24 wide quad, leaving 2 on each side with the bearing below.
    g.size = Vector2(g.advance - 4.0f, 34.0f);
    g.bearing = Vector2(2.0f, 0.0f);
    return g;
}

}  // namespace engine::ui
