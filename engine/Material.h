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
class Shader;

// The ways the renderer can draw a surface: its own shaders, or one the game brings (Custom).
enum class ShaderKind : uint8_t { Unlit, Lit, Mirror, Sprite, Particle, Custom };
// "lit", "unlit", "sprite", "particle", "mirror"; a name it does not know is unlit.
ShaderKind ShaderFromName(std::string_view name);

// How a surface looks: a shader (named when made, or brought by the game), a colour, a main
// texture and named texture and number properties ("_ReflectionTex"). Materials are shared:
// changing one changes every user.
class Material : public Asset {
public:
    explicit Material(std::string name = "Material", std::string_view shader = "lit")
        : Asset(std::move(name)), shader(ShaderFromName(shader)) {}
    Material(std::string name, std::shared_ptr<const Shader> custom)
        : Asset(std::move(name)), shader(ShaderKind::Custom), customShader(std::move(custom)) {}

    ShaderKind shader;
    std::shared_ptr<const Shader> customShader;  // of a Custom material
    Vector4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    bool transparent = false;
    // Numbers the shader reads by name (a custom shader's parameters).
    std::map<std::string, float> floats;

    void SetTexture(const std::string& property, std::shared_ptr<RenderTexture> texture);
    std::shared_ptr<RenderTexture> GetRenderTexture(const std::string& property) const;
    // A property that was set, or one the shader itself samples (the mirror's reflection).
    bool HasProperty(const std::string& property) const {
        return renderTextures_.count(property) != 0 || (shader == ShaderKind::Mirror && property == "_ReflectionTex");
    }
    void SetColor(const Vector4& c);
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;

private:
    std::map<std::string, std::shared_ptr<RenderTexture>> renderTextures_;
};

}  // namespace engine
