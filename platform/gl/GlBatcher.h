#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace platform::gl {

class MeshCache;
class TextureCache;
struct FrameStats;

// What a mirror shows: the colour texture a camera drew for it, the part of it that camera drew
// things into, and the background it cleared the rest to.
struct Reflection {
    GLuint texture = 0;  // 0: none yet
    int width = 1, height = 1;
    engine::Vector4 drawnArea{0.0f, 0.0f, 1.0f, 1.0f};  // x0, y0, x1, y1 from 0 to 1
    engine::Vector3 background{0.0f};
};

// Draws the list's meshes. Opaque draws that share geometry, submesh, winding and texture become
// one instanced call: a board of tiles is one call whatever its size, bodies and pictures
// coming from the layers of one texture array.
class Batcher {
public:
    Batcher() = default;
    ~Batcher();
    Batcher(const Batcher&) = delete;
    Batcher& operator=(const Batcher&) = delete;

    bool Init(std::string* error);
    // Before the passes: buffers for every mesh and pictures for every draw (new tile pictures
    // go into the array). reflectionOf gives the Reflection of a mirror's render texture.
    template <class ReflectionOf>
    void Prepare(const engine::render::DrawList& list, MeshCache& meshes, TextureCache& textures,
                 ReflectionOf reflectionOf);
    // The pass's opaque draws, then returns; blended ones are drawn one by one with DrawBlended.
    void DrawOpaque(const engine::render::DrawList& list, const engine::render::Pass& pass, int viewportWidth,
                    int viewportHeight, FrameStats& stats);
    void DrawBlended(uint32_t draw, FrameStats& stats);

private:
    enum class Program : uint8_t { Mesh, Mirror };
    struct Resolved {  // per draw of the list
        int gpu;
        uint32_t submesh;
        bool clockwise;
        bool tile;
        Program program;
        int textureMode;  // 0 none, 1 2D texture, 2 array layer
        bool selected;    // drawn with the selection look's program
        GLuint texture;
        float layer;
        float faceLayer;
        Reflection reflection;
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // highlight, texture layer, lit, unused
        float face[4];    // the inset picture's texture layer, highlight, inset, unused
        float faceColor[4];
    };
    struct Uniforms {
        GLint viewProj = -1, texture = -1, layers = -1, lightDirection = -1, lightColor = -1, ambient = -1,
              reflection = -1, reflectionColor = -1, viewportSize = -1;
    };
    struct Built {
        GLuint id = 0;
        bool failed = false;  // refused once: not tried again every frame
        Uniforms u;
    };
    // The mesh program once for each texture mode and selection look, then the mirror's for each
    // texture mode (none or a 2D texture) with and without a reflection.
    static constexpr size_t kMirrorSlot = 6;
    static size_t MeshSlot(int textureMode, bool selected) { return static_cast<size_t>(textureMode) * 2 + selected; }
    static size_t SlotOf(const Resolved& r) {
        if (r.program == Program::Mirror)
            return kMirrorSlot + static_cast<size_t>(r.textureMode == 1) * 2 + (r.reflection.texture != 0);
        return MeshSlot(r.textureMode, r.selected);
    }
    void Resolve(const engine::render::DrawList& list, MeshCache& meshes, TextureCache& textures);
    bool Build(size_t slot, std::string* error);
    static const char* FragmentOf(size_t slot);
    static std::string DefinesOf(size_t slot);
    const Built* Use(const Resolved& head);  // null when its program was refused
    void DrawRun(uint32_t firstInstance, uint32_t count, uint32_t draw, FrameStats& stats);
    // A mirror's draw, sampling its reflection only where the reflection has more than its background.
    void DrawMirror(const Resolved& head, const std::function<void()>& draw);
    Instance InstanceOf(const engine::render::DrawList& list, uint32_t draw) const;

    std::array<Built, kMirrorSlot + 4> programs_;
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
    int viewportWidth_ = 1, viewportHeight_ = 1;
};

template <class ReflectionOf>
void Batcher::Prepare(const engine::render::DrawList& list, MeshCache& meshes, TextureCache& textures,
                      ReflectionOf reflectionOf) {
    Resolve(list, meshes, textures);
    for (size_t i = 0; i < list.draws.size(); ++i)
        if (resolved_[i].program == Program::Mirror) resolved_[i].reflection = reflectionOf(list.draws[i].reflection);
}

}  // namespace platform::gl
