/*
 * Lays out a string as one quad of four vertices per visible glyph, in the element's local space
 * around its pivot. GenerateMesh reads the current font, splits the text into lines, aligns them
 * in the rectangle, then passes the vertices through the modifiers. The setters only store values
 * and mark the render state changed, so layout happens when a mesh is asked for.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderState.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::SetText(const std::string& t) {
    // Setting the same text again costs no redraw.
    if (t == text_) return;
    text_ = t;
    RenderState::MarkChanged();
}

void Text::SetColor(const Vector4& c) {
    color_ = c;
    RenderState::MarkChanged();
}

void Text::SetFontSize(int size) {
    fontSize_ = size;
    RenderState::MarkChanged();
}

int Text::AddMeshModifier(MeshModifier m) {
    modifiers_.emplace_back(nextModifier_, std::move(m));
    RenderState::MarkChanged();
    // The caller gets the id just stored and needs it for RemoveMeshModifier; removing a modifier
    // does not turn the counter back.
    return nextModifier_++;
}

void Text::RemoveMeshModifier(int id) {
    modifiers_.erase(std::remove_if(modifiers_.begin(), modifiers_.end(), [&](auto& m) { return m.first == id; }),
                     modifiers_.end());
    RenderState::MarkChanged();
}

void Text::SetVerticesDirty() { RenderState::MarkChanged(); }

std::vector<UIVertex> Text::GenerateMesh() const {
    std::vector<UIVertex> verts;
    GenerateMesh(verts);
    return verts;
}

void Text::GenerateMesh(std::vector<UIVertex>& verts) const {
    // Clearing rather than replacing the vector lets a caller reuse its storage between calls.
    verts.clear();
    const Font& font = Font::Current();
    // Font metrics are at the base size: font size 24 with base size 48 halves each of them.
    float scale = static_cast<float>(fontSize_) / font.baseSize();
    float lineH = font.lineHeight() * scale * lineSpacing;
    Vector2 box(0.0f);
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) box = rect->size;
    Vector2 pivot(0.5f);
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) pivot = rect->pivot;

    // Lines first, to align each.
    std::vector<std::u32string> lines(1);
    for (char32_t c : DecodeUtf8(text_)) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    // The value counts row by row: 5 gives column 2, right, and row 1, middle.
    int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float totalH = lineH * static_cast<float>(lines.size());
    float left = -pivot.x * box.x, bottom = -pivot.y * box.y;
    float top;
    if (row == 0) top = bottom + box.y;
    else if (row == 1) top = bottom + (box.y + totalH) * 0.5f;
    else top = bottom + totalH;

    for (size_t li = 0; li < lines.size(); ++li) {
        float width = 0;
        // The width uses the same advances as the pen below, bold included; otherwise centred and
        // right-aligned lines would be off.
        for (char32_t c : lines[li]) width += font.GetGlyph(c, bold).advance * scale;
        float x = col == 0 ? left : (col == 1 ? left + (box.x - width) * 0.5f : left + box.x - width);
        // Lines go down from the top, and the ascent drops the pen from the line's top to its
        // baseline.
        float baseline = top - lineH * static_cast<float>(li) - font.ascent() * scale;
        for (char32_t c : lines[li]) {
            Glyph g = font.GetGlyph(c, bold);
            if (g.visible) {
                float x0 = x + g.bearing.x * scale, y0 = baseline + g.bearing.y * scale;
                float x1 = x0 + g.size.x * scale, y1 = y0 + g.size.y * scale;
                Vector4 uv = g.uvRect;
                // The lower corners take the larger v, as y goes up on screen while v goes down
                // the glyph's atlas rectangle.
                verts.push_back({{x0, y0, 0}, {uv.x, uv.y + uv.w}, color_});
                verts.push_back({{x0, y1, 0}, {uv.x, uv.y}, color_});
                verts.push_back({{x1, y1, 0}, {uv.x + uv.z, uv.y}, color_});
                verts.push_back({{x1, y0, 0}, {uv.x + uv.z, uv.y + uv.w}, color_});
            }
            // Glyphs without a quad, such as spaces, still move the pen.
            x += g.advance * scale;
        }
    }
    // Modifiers run in the order they were added, each seeing the changes of those before it.
    for (auto& [id, modify] : modifiers_) modify(verts);
}

}  // namespace engine::ui
