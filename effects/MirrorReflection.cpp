/*
 * Draws a planar reflection each time a camera is about to draw the surface. OnWillRenderObject
 * fetches the texture and the hidden camera kept for the viewing camera, gives that camera a view
 * mirrored about the plane and a projection clipped at it, renders, and hands the texture to the
 * materials. The mirrored view must be set before the clip plane is worked out, because the plane
 * is expressed in that view's space.
 */
#include "effects/MirrorReflection.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace effects {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

void MirrorReflection::OnWillRenderObject() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    engine::Camera* cam = engine::Camera::current();
    if (!isActiveAndEnabled() || !renderer || !renderer->material() || !renderer->enabled() || !cam) return;

    if (s_InsideRendering) return;
    // Static, so it holds for every mirror at once. A return added between here and the end of the
    // method must clear it, or no mirror would update until ResetStatics.
    s_InsideRendering = true;

    engine::Camera* reflectionCamera = CreateMirrorObjects(*cam);

    const Vector3 pos = transform()->position();
    const Vector3 normal = transform()->up();

    UpdateCameraModes(*cam, *reflectionCamera);

    // Reflect the camera about the mirror plane.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    // The offset moves the plane along the normal: with the mirror at y = 0 facing up and an
    // offset of 0.07, d is -0.07 and the plane is y = 0.07, so a viewer at y = 2 is mirrored to y
    // = -1.86.
    const Matrix4 reflection = CalculateReflectionMatrix(Vector4(normal, d));
    // The right-hand matrix acts first: points are mirrored, then seen through the viewer's own
    // view.
    reflectionCamera->SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

    // Clip away whatever lies behind the mirror: the near plane becomes the mirror plane.
    const Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f, m_ClipPlaneOffset);
    reflectionCamera->SetProjectionMatrix(cam->CalculateObliqueMatrix(clipPlane));

    reflectionCamera->rect = ViewportFor(cam->aspect());
    // Layer 4 is removed even if m_ReflectLayers includes it: a mask of 19 (layers 0, 1 and 4)
    // becomes 3.
    reflectionCamera->cullingMask = ~kNeverReflectedLayers & m_ReflectLayers;
    reflectionCamera->targetTexture = m_ReflectionTexture;

    // The mirrored view turns every triangle's winding over; our renderer reads that from the
    // view matrix's handedness, so culling needs no switch here.
    engine::Transform* rt = reflectionCamera->transform();
    const Vector3 oldPos = cam->transform()->position();
    rt->SetPosition(Vector3(reflection * Vector4(oldPos, 1.0f)));
    const Vector3 euler = cam->transform()->eulerAngles();
    rt->SetEulerAngles(Vector3(0.0f, euler.y, euler.z));
    reflectionCamera->Render();
    rt->SetPosition(oldPos);

    for (const auto& material : renderer->sharedMaterials())
        if (material && material->HasProperty(kTextureProperty))
            material->SetTexture(kTextureProperty, m_ReflectionTexture);

    s_InsideRendering = false;
}

void MirrorReflection::OnDisable() {
    m_ReflectionTexture.reset();
    for (auto& [id, camera] : m_ReflectionCameras)
        if (camera && camera->gameObject()) engine::Destroy(camera->gameObject());
    m_ReflectionCameras.clear();
}

engine::Camera* MirrorReflection::CreateMirrorObjects(engine::Camera& currentCamera) {
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        m_ReflectionTexture.reset();
        const int size = std::max(1, m_TextureSize);
        m_ReflectionTexture =
            std::make_shared<engine::RenderTexture>(size, size, "__MirrorReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->isPowerOfTwo = true;
        // The requested size is kept, not the clamped one, so a size of 0 makes one 1 by 1 texture
        // rather than a new one on every draw.
        m_OldReflectionTextureSize = m_TextureSize;
    }

    engine::Ref<engine::Camera>& slot = m_ReflectionCameras[currentCamera.GetInstanceID()];
    if (!slot) {
        engine::GameObject* o = engine::GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                                           " for " + std::to_string(currentCamera.GetInstanceID()));
        auto* camera = o->AddComponent<engine::Camera>();
        // Drawn by hand only, never as one of the frame's cameras.
        camera->SetEnabled(false);
        o->transform()->SetPosition(transform()->position());
        o->transform()->SetRotation(transform()->rotation());
        slot = camera;
    }
    return slot.Get();
}

void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera& dest) {
    dest.clearColor = src.clearColor;
    dest.backgroundColor = src.backgroundColor;
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.orthographicSize = src.orthographicSize;
    // The aspect follows from the projection, which is the source camera's own.
}

// Each point moves by minus twice its signed distance from the plane, along the normal. That
// distance is right only for a unit normal: (0, 2, 0) with d = 0 would send y = 1 to -7 instead of
// -1.
Matrix4 MirrorReflection::CalculateReflectionMatrix(const Vector4& p) {
    // Written row by row; glm stores columns, so m[column][row].
    Matrix4 m(1.0f);
    m[0][0] = 1.0f - 2.0f * p.x * p.x;
    m[1][0] = -2.0f * p.x * p.y;
    m[2][0] = -2.0f * p.x * p.z;
    m[3][0] = -2.0f * p.x * p.w;

    m[0][1] = -2.0f * p.y * p.x;
    m[1][1] = 1.0f - 2.0f * p.y * p.y;
    m[2][1] = -2.0f * p.y * p.z;
    m[3][1] = -2.0f * p.y * p.w;

    m[0][2] = -2.0f * p.z * p.x;
    m[1][2] = -2.0f * p.z * p.y;
    m[2][2] = 1.0f - 2.0f * p.z * p.z;
    m[3][2] = -2.0f * p.z * p.w;

    m[0][3] = 0.0f;
    m[1][3] = 0.0f;
    m[2][3] = 0.0f;
    m[3][3] = 1.0f;
    return m;
}

Vector4 MirrorReflection::CameraSpacePlane(const engine::Camera& camera, const Vector3& pos, const Vector3& normal,
                                           float sideSign, float clipPlaneOffset) {
    const Vector3 offsetPos = pos + normal * clipPlaneOffset;
    const Matrix4 m = camera.worldToCameraMatrix();
    const Vector3 cpos = Vector3(m * Vector4(offsetPos, 1.0f));
    // With w at 0 the translation drops out, since a direction has no position.
    Vector3 cnormal = Vector3(m * Vector4(normal, 0.0f));
    const float length = glm::length(cnormal);
    cnormal = length > 0.00001f ? cnormal / length * sideSign : Vector3(0.0f);
    return Vector4(cnormal, -glm::dot(cpos, cnormal));
}

// The longer side fills the square: an aspect of 2 gives a height of 0.5, 128 rows of a 256
// texture, and an aspect of 0.5 gives a width of 0.5.
Vector4 MirrorReflection::ViewportFor(float aspect) {
    // Written as a negation so that NaN, like zero or a negative aspect, gets the full square.
    if (!(aspect > 0.0f)) return Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    return aspect < 1.0f ? Vector4(0.0f, 0.0f, aspect, 1.0f) : Vector4(0.0f, 0.0f, 1.0f, 1.0f / aspect);
}

void MirrorReflection::ResetStatics() { s_InsideRendering = false; }

}  // namespace effects
