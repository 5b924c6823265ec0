#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Camera;
}

namespace effects {

// Changes the field of view of the camera on the same object with the mouse wheel.
class CameraZoom : public engine::Behaviour {
public:
    engine::Camera* targetCamera = nullptr;  // found at start
    float zoomMax = 0.0f;                    // field-of-view bounds, degrees
    float zoomMin = 0.0f;
    float sensitivity = 10.0f;  // degrees per wheel unit

    void Start() override;
    void Update() override;
};

}  // namespace effects
