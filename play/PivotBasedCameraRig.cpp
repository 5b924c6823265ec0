/*
 * Finds the rig's camera and takes its parent as the pivot; without a camera both references stay
 * empty, so derived rigs must check them before use.
 */
#include "play/PivotBasedCameraRig.h"

#include "engine/Camera.h"
#include "engine/Log.h"

namespace play {

void PivotBasedCameraRig::Awake() {
    engine::Camera* camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (!camera) {
        engine::Log::Info("Camera rig " + gameObject()->name() + " has no camera");
        return;
    }
    m_Cam = camera->gameObject();
    engine::Transform* parent = camera->transform()->parent();
    m_Pivot = parent ? parent->gameObject() : camera->gameObject();
}

}  // namespace play
