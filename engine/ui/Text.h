#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

// One corner of a character quad, in the element's local pixels.
struct UIVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Vector4 color{1, 1, 1, 1};
};

// Interface text. Its mesh is four vertices per visible character (bottom-left, top-left,
// top-right, bottom-right), laid out by the font; mesh modifiers may move them before drawing.
class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    Vector4 color() const { return color_; }
    void SetColor(const Vector4& c);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float lineSpacing = 1.0f;

    using MeshModifier = std::function<void(std::vector<UIVertex>&)>;
    // Returns an id for RemoveMeshModifier.
    int AddMeshModifier(MeshModifier m);
    void RemoveMeshModifier(int id);
    void SetVerticesDirty();

    // The laid-out mesh with every modifier applied.
    std::vector<UIVertex> GenerateMesh() const;
    // The same into a buffer the caller keeps, so drawing every frame allocates nothing.
    void GenerateMesh(std::vector<UIVertex>& out) const;

private:
    std::string text_;
    Vector4 color_{1, 1, 1, 1};
    int fontSize_ = 40;
    std::vector<std::pair<int, MeshModifier>> modifiers_;
    int nextModifier_ = 1;
};

}  // namespace engine::ui
