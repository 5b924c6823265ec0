#include "effects/CameraController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Motion.h"

namespace effects {

using engine::Vector3;

void CameraController::Start() {
    // Without a target the error line comes every frame from LateUpdate.
    if (targetObject) _cameraOffset = transform()->position() - targetObject->transform()->position();
}

void CameraController::LateUpdate() {
    if (!targetObject) {
        engine::Log::Error("Target Object is not assigned. Please assign a target object in the inspector.");
        return;
    }
    engine::Transform* t = transform();
    const Vector3 target = targetObject->transform()->position();
    if (followTargetPosition) {
        prepos = target;
        t->SetPosition(engine::Slerp(t->position(), target + _cameraOffset, cameraFollowSmoothness));
    }
    // The turned offset is used by the next frame's follow move.
    _cameraOffset = engine::AngleAxis(prepos.x, Vector3(0, 1, 0)) * _cameraOffset;
    _cameraOffset = engine::AngleAxis(prepos.y, Vector3(-1, 0, 0)) * _cameraOffset;
    t->LookAt(target);
}

}  // namespace effects
