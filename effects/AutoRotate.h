#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace effects {

// A one-shot spin-in: on a start request the object hides, turns to face backwards, shows again
// after half a second and turns about its own vertical axis until it faces forward.
// Other code starts (or restarts) it by setting StatusFlag to 1.
class AutoRotate : public engine::Behaviour {
public:
    float Speed = 200.0f;          // degrees per second about the own y axis; the sign gives the direction
    float DelayTime = 0.2f;        // hidden time left; each start sets it to 0.5
    int StatusFlag = 0;            // 0 idle, 1 start requested, 2 running
    engine::Vector3 rot{0.0f};     // world rotation as Euler angles, refreshed while turning
    engine::Vector3 OrgSca{1.0f};  // own scale at start, restored when the object shows again

    void Start() override;
    void Update() override;
};

}  // namespace effects
