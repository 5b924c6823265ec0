#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Material;
class Mesh;
class Sprite;

// Anything drawn in the world. Disabling it hides the object without removing it.
class Renderer : public Component {
public:
    int sortingOrder = 0;
};

// A mesh drawn with one material per submesh.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    // Turns the mesh inside its object before drawing. A mesh with the symmetry of the turn (a
    // tile's cube) so shows its pictures another way round while the object keeps its rotation.
    Quaternion meshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Where the mesh is drawn: the object's matrix with the mesh's own turn.
    Matrix4 ModelMatrix() const;

    // The material list is handed out as a copy and given back whole, as game code edits it.
    std::vector<std::shared_ptr<Material>> materials() const { return materials_; }
    // The list itself, for readers that must not copy it (the renderer, every frame).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> material() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetMaterial(std::shared_ptr<Material> m);

private:
    std::vector<std::shared_ptr<Material>> materials_;
};

// A sprite drawn as a quad in the world, size from the sprite's pixels per unit.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Vector4 color() const { return color_; }
    void SetColor(const Vector4& c);

private:
    std::shared_ptr<Sprite> sprite_;
    Vector4 color_{1, 1, 1, 1};
};

// Text drawn in the world (the level grid's numbers), facing -z of its object.
class TextMesh : public Renderer {
public:
    using Anchor = ui::TextAnchor;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    Vector4 color() const { return color_; }
    void SetColor(const Vector4& c);
    int fontSize = 48;
    float characterSize = 0.1f;  // world units per font pixel x 10
    Anchor anchor = Anchor::MiddleCenter;
    bool bold = false;

private:
    std::string text_;
    Vector4 color_{1, 1, 1, 1};
};

}  // namespace engine
