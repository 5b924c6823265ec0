/*
 * Maps shader names to kinds and stores a material's colour and named properties. The setters here
 * also call RenderState::MarkChanged, which a direct write to the public fields does not.
 */
#include "engine/Material.h"

#include "engine/RenderState.h"
#include "engine/RenderTexture.h"

namespace engine {

ShaderKind ShaderFromName(std::string_view name) {
    if (name == "lit") return ShaderKind::Lit;
    if (name == "mirror") return ShaderKind::Mirror;
    if (name == "sprite") return ShaderKind::Sprite;
    if (name == "particle") return ShaderKind::Particle;
    return ShaderKind::Unlit;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<RenderTexture> texture) {
    // A null texture still leaves its name in the map, so HasProperty answers true for it.
    renderTextures_[property] = std::move(texture);
    RenderState::MarkChanged();
}

std::shared_ptr<RenderTexture> Material::GetRenderTexture(const std::string& property) const {
    auto it = renderTextures_.find(property);
    return it == renderTextures_.end() ? nullptr : it->second;
}

void Material::SetColor(const Vector4& c) {
    color = c;
    RenderState::MarkChanged();
}

void Material::SetFloat(const std::string& property, float value) {
    floats[property] = value;
    RenderState::MarkChanged();
}

float Material::GetFloat(const std::string& property) const {
    // find, unlike operator[], adds no entry for a missing name.
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

}  // namespace engine
