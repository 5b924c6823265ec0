/*
 * Keeps the list of live cameras and converts between world, camera and pixel space. The matrices
 * are worked out at each call from the object's pose, the public fields and the target's or
 * screen's size, so a change shows at the next call unless a custom matrix has been set.
 * ScreenPointToRay and WorldToScreenPoint share those matrices and the same rect arithmetic, so
 * they stay inverses of each other. Drawing itself is left to the installed handler.
 */
#include "engine/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/RenderTexture.h"
#include "engine/Screen.h"

namespace engine {

namespace {
// Non-owning pointers in construction order; the constructor and destructor keep them valid.
std::vector<Camera*>& All() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { All().push_back(this); }

Camera::~Camera() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (current_ == this) current_ = nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return All(); }

namespace {
std::function<void(Camera&)>& RenderHandler() {
    static std::function<void(Camera&)> handler;
    return handler;
}
}  // namespace

void Camera::Render() {
    if (RenderHandler()) RenderHandler()(*this);
}

void Camera::SetRenderHandler(std::function<void(Camera&)> handler) { RenderHandler() = std::move(handler); }

Camera* Camera::main() {
    // A camera joins the list in its constructor, before it has an owner, hence the gameObject()
    // test. Among several matches the earliest constructed wins.
    for (Camera* c : All())
        if (c->enabled() && c->gameObject() && c->gameObject()->CompareTag("MainCamera") &&
            c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyPending())
            return c;
    return nullptr;
}

float Camera::pixelWidth() const { return TargetWidth() * rect.z; }

float Camera::pixelHeight() const { return TargetHeight() * rect.w; }

float Camera::TargetWidth() const {
    return targetTexture ? static_cast<float>(targetTexture->width) : static_cast<float>(Screen::width());
}

float Camera::TargetHeight() const {
    return targetTexture ? static_cast<float>(targetTexture->height) : static_cast<float>(Screen::height());
}

float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

Matrix4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    // Our objects look along +z; camera space looks along -z, so flip z after the inverse pose.
    Matrix4 pose = glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // A point 5 units ahead has z = 5 after the inverse pose and -5 after the flip. The object's
    // scale is left out of the pose.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

void Camera::SetWorldToCameraMatrix(const Matrix4& m) {
    view_ = m;
    customView_ = true;
}

Matrix4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 shows 10 units by 20.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4& m) {
    projection_ = m;
    customProjection_ = true;
}

Matrix4 Camera::CalculateObliqueMatrix(const Vector4& plane) const {
    // Moves the near plane of the projection onto the given plane (Lengyel's oblique frustum).
    Matrix4 p = projectionMatrix();
    Matrix4 inv = glm::inverse(p);
    auto sgn = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    // The camera-space corner of the frustum that lies furthest to the plane's positive side.
    Vector4 q = inv * Vector4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
    // Scaled so that c·q = 2. With the third row set to c minus the fourth, clip z is c·v - w: -w
    // on the plane (near) and +w at q (far). The x, y and w rows stay, so picture positions do not
    // move.
    Vector4 c = plane * (2.0f / glm::dot(plane, q));
    // glm is column-major: the third row is p[col][2].
    p[0][2] = c.x - p[0][3];
    p[1][2] = c.y - p[1][3];
    p[2][2] = c.z - p[2][3];
    p[3][2] = c.w - p[3][3];
    return p;
}

Ray Camera::ScreenPointToRay(const Vector3& sp) const {
    float w = pixelWidth(), h = pixelHeight();
    // With a target 800 wide and rect x and width both 0.5, pixel 600 gives (600 - 400) / 400 * 2
    // - 1 = 0, the middle of the rect.
    float nx = (sp.x - rect.x * TargetWidth()) / w * 2.0f - 1.0f;
    float ny = (sp.y - rect.y * TargetHeight()) / h * 2.0f - 1.0f;
    Matrix4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector4 nearP = inv * Vector4(nx, ny, -1.0f, 1.0f);
    Vector4 farP = inv * Vector4(nx, ny, 1.0f, 1.0f);
    Vector3 a = Vector3(nearP) / nearP.w;
    Vector3 b = Vector3(farP) / farP.w;
    Ray ray;
    // The ray starts on the near plane, not at the camera's position; sp.z is not used.
    ray.origin = a;
    ray.direction = glm::normalize(b - a);
    return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 viewP = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * viewP;
    // Avoids dividing by zero for a point level with a perspective camera.
    if (clip.w == 0.0f) clip.w = 1e-6f;
    Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3(rect.x * TargetWidth() + (ndc.x + 1.0f) * 0.5f * pixelWidth(),
                   rect.y * TargetHeight() + (ndc.y + 1.0f) * 0.5f * pixelHeight(), -viewP.z);
}

}  // namespace engine
