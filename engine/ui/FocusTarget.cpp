/*
 * Keeps a list of the live focus targets and turns an object's collider into a rectangle on the
 * screen. A target enters the list when constructed and leaves it when destroyed, so the raw
 * pointers do not outlive their objects. The rectangle is projected through the main camera afresh
 * on each call.
 */
#include "engine/ui/FocusTarget.h"

#include <algorithm>
#include <limits>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace engine::ui {

namespace {
std::vector<FocusTarget*>& Registry() {
    static std::vector<FocusTarget*> all;
    return all;
}
}  // namespace

FocusTarget::FocusTarget() { Registry().push_back(this); }
FocusTarget::~FocusTarget() { std::erase(Registry(), this); }
const std::vector<FocusTarget*>& FocusTarget::All() { return Registry(); }

bool ColliderScreenRect(const Camera& camera, const GameObject& object, Vector4& rect) {
    auto* collider = object.GetComponent<Collider>();
    if (!collider || !collider->enabled()) return false;
    // The collider's extent in its object's own space: a box's corners, a sphere's enclosing cube.
    Vector3 half(0.5f);
    // A collider of another kind keeps the half extent of 0.5, a unit cube.
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) half = box->size * 0.5f;
    else if (auto* ball = dynamic_cast<SphereCollider*>(collider)) half = Vector3(ball->radius);
    const Transform* t = object.transform();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on each axis: i = 5 (binary 101) gives +x, -y,
        // +z.
        const Vector3 corner =
            collider->center + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        const Vector3 s = camera.WorldToScreenPoint(t->TransformPoint(corner));
        // One corner at or behind the camera rejects the whole object and leaves rect untouched,
        // since such a point has no usable place on the screen.
        if (s.z <= 0.0f) return false;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    rect = Vector4(x0, y0, x1 - x0, y1 - y0);
    return true;
}

bool FocusTarget::ScreenRect(Vector4& rect) const {
    const Camera* camera = Camera::main();
    if (!camera || !enabled() || !gameObject()->activeInHierarchy()) return false;
    return ColliderScreenRect(*camera, *gameObject(), rect);
}

}  // namespace engine::ui
