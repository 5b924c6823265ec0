#include "effects/TextSpacing.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Font.h"

namespace effects {

using engine::ui::UIVertex;

void TextSpacing::Awake() {
    auto* text = gameObject()->GetComponent<engine::ui::Text>();
    if (!text) {
        // Without a text there is no rebuild to hook into: say so once, here.
        engine::Log::Error("Missing Text component");
        return;
    }
    hooked_ = text;
    appliedSpacing_ = _textSpacing;
    modifierId_ = text->AddMeshModifier([this](std::vector<UIVertex>& v) { ModifyMesh(v); });
}

void TextSpacing::OnEnable() {
    if (hooked_) hooked_->SetVerticesDirty();
}

void TextSpacing::OnDisable() {
    if (hooked_) hooked_->SetVerticesDirty();
}

void TextSpacing::Update() {
    // A changed spacing needs a rebuild to show.
    if (_textSpacing != appliedSpacing_ && hooked_) {
        appliedSpacing_ = _textSpacing;
        hooked_->SetVerticesDirty();
    }
}

void TextSpacing::OnDestroy() {
    if (hooked_) hooked_->RemoveMeshModifier(modifierId_);
    hooked_.Reset();
}

std::vector<TextSpacing::Line> TextSpacing::SplitLines(const std::u32string& text) {
    std::vector<int> lengths{0};
    for (char32_t c : text) {
        if (c == U'\n') lengths.push_back(0);
        else ++lengths.back();
    }
    const size_t n = lengths.size();
    std::vector<Line> lines;
    lines.reserve(n);
    lines.emplace_back(0, lengths[0] + 1);
    for (size_t i = 1; i + 1 < n; ++i) lines.emplace_back(lines.back().endVertexIndex() + 1, lengths[i] + 1);
    if (n > 1) lines.emplace_back(lines.back().endVertexIndex() + 1, lengths[n - 1]);
    return lines;
}

void TextSpacing::ModifyMesh(std::vector<UIVertex>& vertices) {
    if (!isActiveAndEnabled() || vertices.empty()) return;
    auto* text = gameObject()->GetComponent<engine::ui::Text>();
    if (!text) {
        engine::Log::Error("Missing Text component");
        return;
    }
    const std::u32string chars = engine::ui::DecodeUtf8(text->text());

    // Quad of each character in the mesh, or -1 for one drawn without a quad. The mesh has one
    // quad per visible glyph in text order; if it does not (another modifier changed it), each
    // quad is taken for one character in turn.
    const engine::ui::Font& font = engine::ui::Font::Current();
    std::vector<int> quadOf(chars.size(), -1);
    int visible = 0;
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i] != U'\n' && font.GetGlyph(chars[i], text->bold).visible) quadOf[i] = visible++;
    const int quads = static_cast<int>(vertices.size() / 4);
    if (visible != quads || vertices.size() % 4 != 0) {
        quadOf.assign(chars.size(), -1);
        for (int i = 0; i < quads && i < static_cast<int>(chars.size()); ++i) quadOf[static_cast<size_t>(i)] = i;
    }

    // The triangle stream: six corners per character, read from its quad.
    static constexpr int kCorner[6] = {0, 1, 2, 2, 3, 0};
    const int streamSize = static_cast<int>(chars.size()) * 6;
    std::vector<UIVertex> stream(static_cast<size_t>(streamSize));
    for (int j = 0; j < streamSize; ++j) {
        const int q = quadOf[static_cast<size_t>(j / 6)];
        if (q >= 0) stream[static_cast<size_t>(j)] = vertices[static_cast<size_t>(q * 4 + kCorner[j % 6])];
    }

    for (const Line& line : SplitLines(chars)) {
        for (int j = line.startVertexIndex() + 6; j <= line.endVertexIndex(); ++j) {
            if (j < 0 || j >= streamSize) continue;
            UIVertex v = stream[static_cast<size_t>(j)];
            const int place = (j - line.startVertexIndex()) / 6;
            v.position.x += _textSpacing * static_cast<float>(place);
            stream[static_cast<size_t>(j)] = v;
            const int q = quadOf[static_cast<size_t>(j / 6)];
            if (q < 0) continue;
            // Corners 3 and 5 of the stream repeat quad corners 2 and 0, written already.
            const int m = j % 6;
            if (m <= 2) vertices[static_cast<size_t>(q * 4 + m)] = v;
            else if (m == 4) vertices[static_cast<size_t>(q * 4 + 3)] = v;
        }
    }
}

}  // namespace effects
