#include "effects/ReadableBothSides.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Transform.h"

namespace effects {

using engine::Vector3;

void ReadableBothSides::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = transform();
    // Pictures face -z of their object: the camera is behind when it sits on the +z side.
    const Vector3 facing = t->rotation() * Vector3(0, 0, 1);
    const Vector3 toCamera = camera->orthographic ? -(camera->transform()->rotation() * Vector3(0, 0, 1))
                                                  : camera->transform()->position() - t->position();
    const bool behind = glm::dot(facing, toCamera) > 0.0f;
    Vector3 s = t->localScale();
    const float x = behind ? -std::fabs(s.x) : std::fabs(s.x);
    if (x != s.x) {
        s.x = x;
        t->SetLocalScale(s);
    }
}

}  // namespace effects
