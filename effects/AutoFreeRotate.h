#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace effects {

// Turns the object about its own vertical axis for ever, after a hidden wait on each start
// request (StatusFlag set to 1). StatusFlag 0 stops it where it is.
class AutoFreeRotate : public engine::Behaviour {
public:
    float Speed = 200.0f;    // degrees per second about the own y axis
    float DelayTime = 0.2f;  // hidden time left; each start sets it to 1.5
    int StatusFlag = 0;      // 0 idle, 1 start requested, 2 running
    engine::Vector3 rot{0.0f};
    engine::Vector3 OrgSca{1.0f};

    void Start() override;
    void Update() override;
};

}  // namespace effects
