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
// face's vParams1.y its inset (0: no face). The face's picture is framed by the body's (see
// TileFacePicture), so a pixel takes one fetch whichever it shows; a software renderer spends
// most of a frame here.
const char* const kTileSource = R"(
#if SELECTION
// Selected tiles, on every side: a warm tint over their own picture, an orange glow from the
// edges and a gold border, so the selection reads at a glance; on the rim from the side's edges,
// on the face from the face's.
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
vec3 Shade(vec3 rgb) {
    float inset = vParams1.y;
    vec3 rim = Selected(rgb, vUv, vParams0.x);
    if (inset <= 0.0) return rim;
    vec2 faceUv = (vUv - inset) / (1.0 - 2.0 * inset);
    // How much of the pixel the face covers, smoothed over a pixel as the picture's own edge is.
    vec2 inside = min(faceUv, 1.0 - faceUv) / max(fwidth(faceUv), vec2(1e-4));
    float cover = clamp(inside.x + 0.5, 0.0, 1.0) * clamp(inside.y + 0.5, 0.0, 1.0);
    return mix(rim, Selected(rgb, faceUv, vParams1.x), cover);
}
#else
vec3 Shade(vec3 rgb) { return rgb; }
#endif
flat in float vLayer;
in vec4 vShade;
flat in vec4 vPlain;
void main() {
    vec4 color = texture(uLayers, vec3(vUv, vLayer)) * vShade + vPlain;
    fragColor = vec4(Shade(color.rgb), color.a);
}
)";

// The layer a side shows and its colour in the light, the same over a side: the face's when it
// has a picture, else the body's. A side without a picture shows its colour alone (vPlain), with
// no test at every pixel: the fetch is then multiplied by 0.
const char* const kTileVertexSource = R"(
flat out float vLayer;
out vec4 vShade;
flat out vec4 vPlain;
void Vertex() {
    bool face = iLayers.y >= 0.0;
    vLayer = face ? iLayers.y : iLayers.x;
    vec4 shade = (face ? iColor1 : iColor0) * vec4(vLight, 1.0);
    bool picture = vLayer >= 0.0;
    vShade = picture ? shade : vec4(0.0);
    vPlain = picture ? vec4(0.0) : shade;
}
)";

}  // namespace

std::shared_ptr<const engine::Shader> TileShader() {
    static const std::shared_ptr<const engine::Shader> shader = std::make_shared<engine::Shader>(
        "Tile", kTileSource, std::vector<std::string>{"_Highlight", "_Inset"},
        std::vector<engine::Shader::Switch>{{"SELECTION", "_Highlight"}}, kTileVertexSource);
    return shader;
}

namespace {
float Inset(float edge, float margin) { return edge > 0.0f ? std::clamp(margin / edge, 0.0f, 0.49f) : 0.0f; }
}  // namespace

std::shared_ptr<engine::Texture> TileFacePicture(const std::string& name, const std::string& faceFile,
                                                 const std::string& bodyFile, float edge, float margin) {
    return std::make_shared<engine::Texture>(name, faceFile, bodyFile, Inset(edge, margin));
}

std::shared_ptr<engine::Material> TileMaterial(const std::string& name, std::shared_ptr<engine::Texture> picture,
                                               bool selected, float edge, float margin) {
    auto m = std::make_shared<engine::Material>(name, TileShader());
    m->mainTexture = std::move(picture);
    if (selected) m->floats["_Highlight"] = 1.0f;
    m->floats["_Inset"] = Inset(edge, margin);
    return m;
}

std::shared_ptr<engine::Mesh> TileMesh(float edge) { return engine::Mesh::Box(edge, "Tile"); }

}  // namespace resources
