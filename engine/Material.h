#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace engine {

class Texture;
class RenderTexture;

// The ways the renderer can draw a surface.
enum class ShaderKind : uint8_t { Unlit, Lit, Tile, Mirror, Sprite, Particle };
// "lit", "unlit", "sprite", "particle", "mirror", "tile"; a name it does not know is unlit.
ShaderKind ShaderFromName(std::string_view name);

// How a surface looks: a shader (named when made), a colour, a main texture and named texture and number
// properties ("_ReflectionTex"). Materials are shared: changing one changes every user.
class Material : public Asset {
public:
    explicit Material(std::string name = "Material", std::string_view shader = "lit")
        : Asset(std::move(name)), shader(ShaderFromName(shader)) {}

    ShaderKind shader;
    Vector4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    bool transparent = false;
    // Extra parameters the shader reads: the tile shader's highlight, the mirror's texture.
    std::map<std::string, float> floats;

    void SetTexture(const std::string& property, std::shared_ptr<RenderTexture> texture);
    std::shared_ptr<RenderTexture> GetRenderTexture(const std::string& property) const;
    // A property that was set, or one the shader itself samples (the mirror's reflection).
    bool HasProperty(const std::string& property) const {
        return renderTextures_.count(property) != 0 || (shader == ShaderKind::Mirror && property == "_ReflectionTex");
    }
    void SetColor(const Vector4& c);
    void SetFloat(const std::string& property, float value);

private:
    std::map<std::string, std::shared_ptr<RenderTexture>> renderTextures_;
};

}  // namespace engine
