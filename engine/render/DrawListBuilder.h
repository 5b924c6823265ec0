#pragma once
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class Transform;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace engine::render {

// Walks the world once per drawn frame into a DrawList: every enabled camera in depth order
// (cameras with a render texture first, so screen cameras show what they drew this frame),
// cameras asked for by hand before them, then the interface canvases over the screen. Things
// outside a camera's view are left out.
class DrawListBuilder {
public:
    void Build(DrawList& list, int width, int height);

    // A camera to draw before the next frame's cameras (a mirror asks while the frame is built);
    // asked twice, drawn once.
    void Request(Camera& camera);
    // The requests are drawn: forget them.
    void ClearRequests() { requested_.clear(); }

private:
    struct Bounds {
        std::weak_ptr<Mesh> mesh;
        size_t vertexCount = 0;
        Vector3 lo{0.0f}, hi{0.0f};  // the box around its vertices
        Vector3 centre{0.0f};
        float radius = 0.0f;
        uint32_t index = 0;  // in this frame's list
        uint64_t frame = 0;  // the frame the index is for
    };
    struct Pending {  // a blended thing before sorting: its quads are made in drawing order
        enum class Kind : uint8_t { Mesh, Sprite, Text, Particles } kind;
        Component* component;
        uint32_t draw;  // Mesh: into list.draws
        float depth;
        int sortingOrder;
    };

    void AddPass(DrawList& list, Camera& camera, bool requested);
    Bounds& BoundsFor(DrawList& list, const std::shared_ptr<Mesh>& mesh);
    void AddSprite(DrawList& list, const SpriteRenderer& sr);
    void AddTextMesh(DrawList& list, const TextMesh& tm);
    void AddParticles(DrawList& list, const ParticleSystem& ps);
    void AddInterface(DrawList& list);
    void AddCanvasTree(DrawList& list, Transform* node);
    void AddQuad(DrawList& list, const Vector3 corners[4], const Vector2 uvs[4], const Vector4& color,
                 QuadTexture texture, bool additive);

    std::vector<Ref<Camera>> requested_;
    std::unordered_map<const Mesh*, Bounds> bounds_;
    uint64_t frame_ = 0;
    int sweepCountdown_ = 0;

    // Per pass, kept between frames so building allocates nothing once warm.
    std::vector<Camera*> cameras_;
    std::vector<Pending> pending_;
    std::vector<MeshDraw> blendedDraws_;
    std::vector<ui::Canvas*> canvases_;
    std::vector<ui::UIVertex> textVertices_;
    Matrix4 view_{1.0f};
    Vector3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    bool breakRun_ = false;
};

}  // namespace engine::render
