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
    g.size = Vector2(g.advance - 4.0f, 34.0f);
    g.bearing = Vector2(2.0f, 0.0f);
    return g;
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        bool ok = extra < 4 && i + extra < s.size();
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace engine::ui
