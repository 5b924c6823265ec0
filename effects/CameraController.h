#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace effects {

// Keeps its camera following and looking at a target object, the offset taken at start.
class CameraController : public engine::Behaviour {
public:
    bool followTargetPosition = true;
    engine::Ref<engine::GameObject> targetObject;
    float cameraFollowSmoothness = 0.0f;  // interpolation factor per frame of the follow move
    engine::Vector3 _cameraOffset{0.0f};  // camera minus target, turned every frame
    engine::Vector3 prepos{0.0f};         // the target's position in the last following frame

    void Start() override;
    void LateUpdate() override;
};

}  // namespace effects
