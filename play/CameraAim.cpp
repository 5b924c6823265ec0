/*
 * Overwrites the camera's world rotation in each late step while aiming is on, computing it afresh
 * from the camera's current position.
 */
#include "play/CameraAim.h"

#include "engine/Camera.h"

namespace play {

void CameraAim::LateUpdate() {
    if (!aiming) return;
    if (!m_Cam) {
        engine::Camera* cam = gameObject()->GetComponentInChildren<engine::Camera>();
        if (!cam) return;
        m_Cam = cam->gameObject();
    }
    engine::Transform* t = m_Cam->transform();
    t->SetRotation(AimRotation(t->position(), point, area));
}

}  // namespace play
