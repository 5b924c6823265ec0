#include "resources/TileLook.h"

#include <algorithm>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Texture.h"

namespace resources {

namespace {

// Layer 0 is the body, layer 1 the face; each layer's vParams.x is its selection look, the
// face's vParams1.y its inset (0: no face, the body only).
const char* const kTileSource = R"(
#if SELECTION
// Selected tiles, on every side: a warm tint over their own picture, an orange glow from the
// edges and a gold border, so the selection reads at a glance.
vec3 Selected(vec3 rgb, vec2 uv, float look) {
    float h = clamp(look, 0.0, 1.0);
    if (h <= 0.0) return rgb;
    vec2 e = min(uv, 1.0 - uv);
    float edge = min(e.x, e.y);
    vec3 warm = rgb * vec3(1.08, 0.96, 0.72) + vec3(0.2, 0.14, 0.0);
    warm = mix(warm, vec3(1.0, 0.5, 0.08), 0.75 * (1.0 - smoothstep(0.0, 0.2, edge)));
    warm = mix(warm, vec3(1.0, 0.78, 0.16), 1.0 - smoothstep(0.03, 0.05, edge));
    return mix(rgb, warm, h);
}
#else
vec3 Selected(vec3 rgb, vec2 uv, float look) { return rgb; }
#endif
void main() {
    vec3 light = Light();
    // How much of the pixel the face covers; its border is smoothed over a pixel, as the edge of
    // a surface of its own would be.
    float cover = 0.0;
    vec2 faceUv = vec2(0.0);
    float inset = vParams1.y;
    if (inset > 0.0) {
        faceUv = (vUv - inset) / (1.0 - 2.0 * inset);
        vec2 inside = min(faceUv, 1.0 - faceUv) / max(fwidth(faceUv), vec2(1e-4));
        cover = clamp(inside.x + 0.5, 0.0, 1.0) * clamp(inside.y + 0.5, 0.0, 1.0);
    }
    vec4 color = vec4(0.0);
    if (cover < 1.0) {
        vec4 base = vColor0;
        if (vLayers.x >= 0.0) base *= texture(uLayers, vec3(vUv, vLayers.x));
        color = vec4(Selected(base.rgb * light, vUv, vParams0.x), base.a);
    }
    if (cover > 0.0) {
        vec4 face = vColor1;
        if (vLayers.y >= 0.0) face *= texture(uLayers, vec3(faceUv, vLayers.y));
        color = mix(color, vec4(Selected(face.rgb * light, faceUv, vParams1.x), face.a), cover);
    }
    fragColor = color;
}
)";

}  // namespace

std::shared_ptr<const engine::Shader> TileShader() {
    static const std::shared_ptr<const engine::Shader> shader =
        std::make_shared<engine::Shader>("Tile", kTileSource, std::vector<std::string>{"_Highlight", "_Inset"},
                                         std::vector<engine::Shader::Switch>{{"SELECTION", "_Highlight"}});
    return shader;
}

std::shared_ptr<engine::Material> TileMaterial(const std::string& name, std::shared_ptr<engine::Texture> picture,
                                               bool selected, float edge, float margin) {
    auto m = std::make_shared<engine::Material>(name, TileShader());
    m->mainTexture = std::move(picture);
    if (selected) m->floats["_Highlight"] = 1.0f;
    m->floats["_Inset"] = edge > 0.0f ? std::clamp(margin / edge, 0.0f, 0.49f) : 0.0f;
    return m;
}

std::shared_ptr<engine::Mesh> TileMesh(float edge) { return engine::Mesh::Box(edge, "Tile"); }

}  // namespace resources
