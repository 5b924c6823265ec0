#pragma once
#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/DrawList.h"

namespace platform::gl {

class MeshCache;
class TextureCache;
struct FrameStats;

// What a mirror shows: the colour texture a camera drew for it, the part of the texture that
// camera's view took, the part of the view it drew things into, and the background it cleared
// the rest to.
struct Reflection {
    GLuint texture = 0;  // 0: none yet
    int width = 1, height = 1;
    engine::Vector4 viewport{0.0f, 0.0f, 1.0f, 1.0f};   // x0, y0, x1, y1 from 0 to 1 of the texture
    engine::Vector4 drawnArea{0.0f, 0.0f, 1.0f, 1.0f};  // x0, y0, x1, y1 from 0 to 1 of the view
    engine::Vector3 background{0.0f};
};

// Draws the list's meshes. Opaque draws that share geometry, submesh, winding, program and
// texture become one instanced call: the draws of a custom shader take their pictures from the
// layers of one texture array, so a board of tiles is one call whatever its size and faces.
class Batcher {
public:
    Batcher() = default;
    ~Batcher();
    Batcher(const Batcher&) = delete;
    Batcher& operator=(const Batcher&) = delete;

    bool Init(std::string* error);
    // The upload step, first half: tells the cache what pictures the list's draws show.
    static void Want(const engine::render::DrawList& list, TextureCache& textures);
    // Second half, once the cache has uploaded: buffers for every mesh, and what each draw
    // uses. reflectionOf gives the Reflection of a mirror's render texture.
    template <class ReflectionOf>
    void Prepare(const engine::render::DrawList& list, MeshCache& meshes, const TextureCache& textures,
                 ReflectionOf reflectionOf);
    // The pass's opaque draws, then returns; blended ones are drawn one by one with DrawBlended.
    // The viewport and `clip` in the framebuffer's pixels: only what lies within `clip` of the
    // viewport is drawn (the scissor test is on unless that is all of it).
    void DrawOpaque(const engine::render::DrawList& list, const engine::render::Pass& pass,
                    const engine::render::PixelRect& viewport, const engine::render::PixelRect& clip,
                    FrameStats& stats);
    void DrawBlended(uint32_t draw, FrameStats& stats);

private:
    enum class Program : uint8_t { Mesh, Custom, Mirror };
    struct Resolved {  // per draw of the list
        int gpu;
        uint32_t submesh;
        bool clockwise;
        Program program;
        int textureMode;   // of the engine's programs: 0 none, 1 a 2D texture
        uint64_t variant;  // of a custom one: its shader and switches
        size_t slot;       // of a custom one: in programs_
        GLuint texture;
        float layers[engine::render::MaterialBlock::kLayers];
        float lit;
        Reflection reflection;
    };
    struct Instance {
        float model[16];
        float color0[4];
        float color1[4];
        float params0[4];
        float params1[4];
        float layers[4];  // each layer's texture array layer, lit, unused
    };
    struct Uniforms {
        GLint viewProj = -1, texture = -1, layers = -1, lightDirection = -1, lightColor = -1, ambient = -1,
              reflection = -1, reflectionColor = -1, reflectionMap = -1, reflectionClamp = -1;
    };
    struct Built {
        Built() = default;
        Built(std::string vertex, std::string fragment, std::string defines)
            : vertex(std::move(vertex)), fragment(std::move(fragment)), defines(std::move(defines)) {}
        std::string vertex, fragment, defines;
        GLuint id = 0;
        bool failed = false;  // refused once: not tried again every frame
        Uniforms u;
    };
    // The engine's mesh program once for each texture mode, then the mirror's for each texture
    // mode (none or a 2D texture) with and without a reflection, then the custom shaders' in
    // the order they were first drawn.
    static constexpr size_t kMirrorSlot = 2;
    static constexpr size_t kCustomSlot = kMirrorSlot + 4;
    static size_t SlotOf(const Resolved& r) {
        if (r.program == Program::Custom) return r.slot;
        if (r.program == Program::Mirror)
            return kMirrorSlot + static_cast<size_t>(r.textureMode == 1) * 2 + (r.reflection.texture != 0);
        return static_cast<size_t>(r.textureMode);
    }
    void Resolve(const engine::render::DrawList& list, MeshCache& meshes, const TextureCache& textures);
    size_t CustomSlot(const engine::Shader& shader, uint32_t switches);
    bool Build(size_t slot, std::string* error);
    const Built* Use(const Resolved& head);  // null when its program was refused
    void DrawRun(uint32_t firstInstance, uint32_t count, uint32_t draw, FrameStats& stats);
    // A mirror's draw, sampling its reflection only where the reflection has more than its background.
    void DrawMirror(const Resolved& head, const std::function<void()>& draw);
    Instance InstanceOf(const engine::render::DrawList& list, uint32_t draw) const;

    std::vector<Built> programs_;
    std::unordered_map<uint64_t, size_t> customSlots_;  // by variant
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    const MeshCache* meshes_ = nullptr;
    GLuint white_ = 0, layerArray_ = 0;

    std::vector<int> gpuOfMesh_;
    std::vector<Resolved> resolved_;
    std::vector<uint32_t> order_;
    std::vector<Instance> instances_;
    // This pass's blended mesh draws follow its opaque ones in the list; their instances follow
    // the opaque ones in the buffer.
    uint32_t blendedFirstDraw_ = 0, blendedFirstInstance_ = 0;
    engine::Matrix4 viewProj_{1.0f};
    engine::Matrix4 view_{1.0f};
    int viewportX_ = 0, viewportY_ = 0, viewportWidth_ = 1, viewportHeight_ = 1;
    engine::render::PixelRect clip_{0, 0, 1, 1};
};

template <class ReflectionOf>
void Batcher::Prepare(const engine::render::DrawList& list, MeshCache& meshes, const TextureCache& textures,
                      ReflectionOf reflectionOf) {
    Resolve(list, meshes, textures);
    for (size_t i = 0; i < list.draws.size(); ++i)
        if (resolved_[i].program == Program::Mirror) resolved_[i].reflection = reflectionOf(list.draws[i].reflection);
}

}  // namespace platform::gl
