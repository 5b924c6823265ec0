/*
 * The setters here store a new value and then advance the RenderState counter, the signal that a
 * new frame is needed. ModelMatrix is worked out afresh on each call and changes nothing.
 */
#include "engine/Renderer.h"

#include "engine/RenderState.h"
#include "engine/Transform.h"

namespace engine {

Matrix4 MeshRenderer::ModelMatrix() const {
    const Matrix4 m = transform()->localToWorldMatrix();
    if (meshRotation == Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) return m;
    // The mesh's own turn stands on the right, so it acts on the vertices before the object's
    // matrix does.
    return m * glm::mat4_cast(meshRotation);
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    RenderState::MarkChanged();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    RenderState::MarkChanged();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    RenderState::MarkChanged();
}

void SpriteRenderer::SetColor(const Vector4& c) {
    color_ = c;
    RenderState::MarkChanged();
}

void TextMesh::SetText(const std::string& t) {
    // Unchanged text returns before the counter moves, so writing the same label repeatedly causes
    // no redraw.
    if (t == text_) return;
    text_ = t;
    RenderState::MarkChanged();
}

void TextMesh::SetColor(const Vector4& c) {
    color_ = c;
    RenderState::MarkChanged();
}

}  // namespace engine
