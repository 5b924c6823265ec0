#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RenderTexture;

// A camera looks along its object's +z. Its matrices follow the OpenGL convention (camera space
// looks along -z, clip depth in [-1, 1]) so reflection and oblique-projection formulas apply as
// they are usually written.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;          // cameras draw in increasing depth
    unsigned cullingMask = ~0u;  // bit per layer
    Vector4 backgroundColor{0.12f, 0.2f, 0.22f, 1.0f};
    bool clearColor = true;  // false: keep what earlier cameras drew, clear depth only
    std::shared_ptr<RenderTexture> targetTexture;
    // The part of its target (or the screen) it draws into: x, y, width, height from 0 to 1,
    // from the bottom-left corner.
    Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Width over height of what it draws into: its rect of the render target, else of the screen.
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4& m);
    Matrix4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4& m);
    // Projection whose near plane is the given camera-space plane (x, y, z, w), for mirrors.
    Matrix4 CalculateObliqueMatrix(const Vector4& clipPlaneCameraSpace) const;

    // Screen points are pixels from the bottom-left corner of the target (not of the rect).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // x, y in pixels from the bottom-left; z the distance in front of the camera in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Of its rect.
    float pixelWidth() const;
    float pixelHeight() const;

    // Draws this camera now into its target, enabled or not: a mirror renders its disabled
    // reflection camera this way. Does nothing where nothing draws (headless runs).
    void Render();
    static void SetRenderHandler(std::function<void(Camera&)> handler);

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    static const std::vector<Camera*>& allCameras();
    // The camera being rendered (inside the before-render steps).
    static Camera* current() { return current_; }
    static void SetCurrent(Camera* c) { current_ = c; }

private:
    float TargetWidth() const;
    float TargetHeight() const;

    bool customView_ = false;
    bool customProjection_ = false;
    Matrix4 view_{1.0f};
    Matrix4 projection_{1.0f};
    static inline Camera* current_ = nullptr;
};

}  // namespace engine
