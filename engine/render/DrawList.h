#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"

namespace engine {
class Mesh;
class RenderTexture;
class Shader;
class Texture;
}  // namespace engine

namespace engine::render {

// Everything one frame shows, in drawing order, built from the world by DrawListBuilder. A
// backend only uploads and draws it, and can change nothing of the world through it (whatever
// it points at is const); headless runs build it too, and its digest decides whether a frame
// needs drawing at all.

// What a draw's shader reads of its materials: for each layer (the submesh's material, and for a
// custom shader the one drawn over it) a texture, a colour and the shader's named parameters.
struct MaterialBlock {
    static constexpr size_t kLayers = 2;
    const Shader* custom;              // the game's shader of a Custom draw, else null
    uint32_t switches;                 // the custom shader's switches that are on, bit i for switch i
    const Texture* textures[kLayers];  // null: colour only
    Vector4 colors[kLayers];
    Vector4 params[kLayers];
    bool operator==(const MaterialBlock&) const = default;
};

// One submesh of one mesh renderer.
struct MeshDraw {
    uint32_t mesh;  // index into DrawList::meshes
    uint32_t submesh;
    ShaderKind shader;
    bool frontClockwise;              // the model (or view) mirrors the mesh
    const RenderTexture* reflection;  // the mirror's picture
    Matrix4 model;
    MaterialBlock material;
    float depth;  // along the view, for ordering blended things
    int sortingOrder;
    bool operator==(const MeshDraw&) const = default;
};

// What a run of quads is textured with.
struct QuadTexture {
    enum class Kind : uint8_t { Picture, Glyphs, White, Dot };
    Kind kind = Kind::White;
    const Texture* picture = nullptr;
    bool operator==(const QuadTexture&) const = default;
};

struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Vector4 color;
    bool operator==(const QuadVertex&) const = default;
};

// Consecutive quads drawn with one texture and blending.
struct QuadRun {
    uint32_t firstQuad;
    uint32_t quadCount;
    QuadTexture texture;
    bool additive;
    bool operator==(const QuadRun&) const = default;
};

// A blended thing of a pass, far to near: one mesh draw or a range of quad runs.
struct Blended {
    enum class Kind : uint8_t { Mesh, Quads };
    Kind kind;
    uint32_t first;  // Mesh: into DrawList::draws; Quads: into DrawList::runs
    uint32_t count;  // Quads: runs
    bool operator==(const Blended&) const = default;
};

// One camera into its target (or the screen).
struct Pass {
    std::shared_ptr<const RenderTexture> target;  // null: the screen
    bool requested;  // asked for by hand (a mirror's reflection) before the frame's cameras
    bool clearColor;
    Vector4 background;
    Matrix4 view;
    Matrix4 projection;
    uint32_t firstOpaque, opaqueCount;    // into draws
    uint32_t firstBlended, blendedCount;  // into blended
    // The part of its target (or the screen) it draws into: x0, y0, x1, y1 from 0 to 1.
    Vector4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Of a target: the part (x0, y0, x1, y1 from 0 to 1 of the viewport) that what the pass
    // draws may cover; the rest keeps the background. Empty (x0 > x1) when it draws nothing.
    Vector4 drawnArea{0.0f, 0.0f, 1.0f, 1.0f};
    bool operator==(const Pass&) const = default;
};

struct DrawList {
    int width = 1, height = 1;                        // of the screen, in pixels
    std::vector<std::shared_ptr<const Mesh>> meshes;  // every mesh the draws use, once
    std::vector<Pass> passes;
    std::vector<MeshDraw> draws;
    std::vector<Blended> blended;
    std::vector<QuadVertex> vertices;  // four per quad, for the world's and the interface's quads
    std::vector<QuadRun> runs;
    uint32_t firstInterfaceRun = 0, interfaceRunCount = 0;  // over everything, in screen pixels

    void Clear();
    // Equal digests, equal pictures (to 1/16384 of a unit).
    uint64_t Digest() const;
};

}  // namespace engine::render
