#include "effects/CameraZoom.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace effects {

void CameraZoom::Start() { targetCamera = gameObject()->GetComponent<engine::Camera>(); }

void CameraZoom::Update() {
    if (!targetCamera) return;
    float fov = targetCamera->fieldOfView - engine::Input::GetAxis("Mouse ScrollWheel") * sensitivity;
    // The lower bound is tested first, so bounds given the wrong way round still give a value.
    if (fov < zoomMin) fov = zoomMin;
    else if (fov > zoomMax) fov = zoomMax;
    targetCamera->fieldOfView = fov;
}

}  // namespace effects
