#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlTextureCache.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class RenderTexture;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace platform::gl {

class AtlasFont;

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn, batched or not
    int cameras = 0;
    int quads = 0;      // sprites, glyphs, particles and interface rectangles
};

// Draws the engine's world as it stands: every enabled camera in depth order into its target
// (cameras with a render texture first, so the screen cameras can show what they drew), then the
// interface canvases over the screen. Needs a current OpenGL ES 3.0 context.
//
// Meshes that share geometry are drawn instanced, one call per submesh: a board of tiles is two
// calls whatever its size, its pictures coming from the layers of one texture array.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string* error);
    // The size of the default framebuffer in pixels.
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void SetFont(std::shared_ptr<AtlasFont> font);

    // A whole frame into the default framebuffer; cameras asked for by hand are drawn first.
    void Render();
    // One camera into its target at once.
    void RenderCamera(engine::Camera& camera);
    // Draws the camera before the next frame's cameras (a mirror asks while the frame is built).
    void RequestCameraRender(engine::Camera& camera);

    const FrameStats& stats() const { return stats_; }
    // Waits until everything asked of the GPU is done (for timing a frame).
    void Finish() { glFinish(); }
    // A digest of everything the next frame would show, from the same walk as drawing but
    // without it: equal digests, equal pictures. Things outside every camera's view do not count.
    uint64_t Signature();
    // The default framebuffer's pixels, rows from the top.
    bool ReadPixels(Image& out);
    TextureCache& textures() { return textures_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // first index, index count
        uint64_t fingerprint = 0;
        int users = 0;
        engine::Vector3 centre{0.0f};  // bounding sphere in mesh space
        float radius = 0.0f;
    };
    struct MeshRef {
        std::weak_ptr<engine::Mesh> mesh;
        int gpu = -1;
        size_t vertexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // highlight, texture layer, lit, unused
    };
    enum class Program : uint8_t { Mesh, Mirror };
    struct MeshItem {
        int gpu;
        int submesh;
        Program program;
        bool frontClockwise;
        bool transparent;
        int textureMode;  // 0 none, 1 2D texture, 2 array layer
        GLuint texture;
        const engine::Material* material;  // for mirror uniforms
        uint32_t instance;  // index into instances_
        float depth;
        int sortingOrder;
    };
    enum class QuadKind : uint8_t { Sprite, Text, Particles, MeshItem };
    struct BlendItem {
        QuadKind kind;
        const void* object;
        size_t meshItem;    // meshes: index into meshItems_
        float depth;
        int sortingOrder;
        size_t segmentEnd;  // quads: the segments up to here are drawn once this item is
    };
    struct Segment {
        uint32_t firstQuad;
        uint32_t quadCount;
        GLuint texture;
        bool additive;
    };
    struct QuadVertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    struct RenderTarget {
        std::weak_ptr<engine::RenderTexture> texture;
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    int MeshFor(const std::shared_ptr<engine::Mesh>& mesh);
    void SweepCaches();
    RenderTarget* TargetFor(const std::shared_ptr<engine::RenderTexture>& texture, bool create);
    void DrawCamera(engine::Camera& camera);
    void CollectWorld(engine::Camera& camera, const engine::Matrix4& view);
    struct Frustum {
        engine::Vector4 planes[6];
        bool Sees(const engine::Vector3& centre, float radius) const;
    };
    static Frustum FrustumOf(const engine::Matrix4& viewProj);
    bool MeshVisible(const GpuMesh& mesh, const engine::Matrix4& model, const Frustum& frustum) const;
    void SignCamera(engine::Camera& camera, uint64_t& h);
    void SignCanvasTree(engine::Transform* node, uint64_t& h);
    void DrawMeshRun(size_t first, size_t count, const engine::Matrix4& viewProj);
    void SetInstancePointers(const GpuMesh& mesh, size_t firstInstance);
    void UseMeshProgram(Program program, const engine::Matrix4& viewProj);

    void BeginQuads();
    void AddQuad(const engine::Vector3 corners[4], const engine::Vector2 uvs[4], const engine::Vector4& color,
                 GLuint texture, bool additive);
    void DrawSegments(size_t first, size_t count, const engine::Matrix4& viewProj);
    void UploadQuads();
    void AddSpriteQuad(const void* spriteRenderer);
    void AddTextMesh(const void* textMesh);
    void AddParticles(const void* particleSystem, const engine::Matrix4& view);
    void AddInterface();
    void AddCanvasTree(engine::Transform* node);
    GLuint FontTexture();

    bool ready_ = false;
    int width_ = 1, height_ = 1;
    GLuint meshProgram_ = 0, mirrorProgram_ = 0, quadProgram_ = 0;
    struct MeshUniforms {
        GLint viewProj = -1, texture = -1, layers = -1, textureMode = -1, lightDirection = -1, lightColor = -1,
              ambient = -1, reflection = -1, hasReflection = -1, viewportSize = -1;
    } meshU_, mirrorU_;
    GLint quadViewProj_ = -1, quadTexture_ = -1;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadCapacity_ = 0, quadIndexCapacity_ = 0;

    TextureCache textures_;
    std::shared_ptr<AtlasFont> font_;
    GLuint fontTexture_ = 0;
    bool warnedNoFont_ = false;

    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const engine::Mesh*, MeshRef> meshRefs_;
    std::unordered_map<uint64_t, int> meshByFingerprint_;
    std::unordered_map<const engine::RenderTexture*, RenderTarget> targets_;
    std::vector<engine::Ref<engine::Camera>> requested_;
    int sweepCountdown_ = 0;

    // Per pass, kept between frames so drawing allocates nothing once warm.
    std::vector<Instance> instances_;
    std::vector<MeshItem> meshItems_;
    std::vector<size_t> opaqueOrder_;
    std::vector<BlendItem> blendItems_;
    std::vector<QuadVertex> quadVertices_;
    std::vector<Segment> segments_;
    std::vector<engine::Camera*> cameras_;
    std::vector<engine::ui::Canvas*> canvases_;
    std::vector<engine::ui::UIVertex> textVertices_;
    engine::Vector3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    engine::Matrix4 view_{1.0f};
    int viewportWidth_ = 1, viewportHeight_ = 1;

    FrameStats stats_;
};

}  // namespace platform::gl
