#pragma once
#include <memory>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace effects {

// Makes the flat surface it is placed on reflect the scene. Just before the surface is drawn for
// a camera, the scene is drawn once more from that camera's mirror image into a square texture,
// which the surface's materials show as "_ReflectionTex" (the view keeps its proportions in the
// square: ViewportFor). The mirror plane passes through the object's position with the object's
// up direction as its normal.
class MirrorReflection : public engine::Behaviour {
public:
    // Our renderer lights every shader with one fixed directional light and has no per-pixel
    // light count to lower for the reflection pass: the setting is kept for the scenes' sake.
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;          // width and height of the reflection texture, pixels
    float m_ClipPlaneOffset = 0.07f;  // the clipping plane sits this far off the mirror, along the normal
    unsigned m_ReflectLayers = ~0u;   // layers drawn in the reflection (layer 4 never is)

    // One reflection camera per camera that draws the mirror, by that camera's instance id (ids
    // are never reused, so a camera made after another has gone never inherits its mirror camera).
    std::unordered_map<int, engine::Ref<engine::Camera>> m_ReflectionCameras;
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;

    // A mirror render is in progress somewhere: a mirror seen inside another mirror's
    // reflection is not reflected again, which would never end.
    static inline bool s_InsideRendering = false;

    static constexpr unsigned kNeverReflectedLayers = 1u << 4;
    static constexpr const char* kTextureProperty = "_ReflectionTex";

    void OnWillRenderObject() override;
    void OnDisable() override;

    // The reflection about the plane (a, b, c, d), a x + b y + c z + d = 0 with (a, b, c) unit.
    static engine::Matrix4 CalculateReflectionMatrix(const engine::Vector4& plane);
    // The plane through pos with the given normal, offset by clipPlaneOffset along it, in the
    // camera's space as (normal, distance).
    static engine::Vector4 CameraSpacePlane(const engine::Camera& camera, const engine::Vector3& pos,
                                            const engine::Vector3& normal, float sideSign, float clipPlaneOffset);

    // The part of the square texture a view of this aspect (width over height) draws into: the
    // largest with the view's proportions, so that the reflection's texels are square on the
    // screen (a tall view stretched over all of it drew about twice as many texels across as up).
    static engine::Vector4 ViewportFor(float aspect);

    static void ResetStatics();

private:
    engine::Camera* CreateMirrorObjects(engine::Camera& currentCamera);
    static void UpdateCameraModes(const engine::Camera& src, engine::Camera& dest);
};

}  // namespace effects
