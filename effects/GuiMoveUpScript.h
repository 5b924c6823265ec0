#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace effects {

// Makes an interface image rise quickly while it fades out, then removes it. Idle until
// StartFlag is 1 (or 2, set by the scene, which skips the removal arranged in advance).
class GuiMoveUpScript : public engine::Behaviour {
public:
    float Speed = 150.5f;    // rising speed, units (screen pixels) per second
    float DelayTime = 0.5f;  // wait before rising
    float MoveTime = 0.0f;   // how long it rises and fades; the scene sets it
    int StartFlag = 0;       // 0 idle, 1 start requested, 2 running
    engine::Vector3 OrgPosition{0.0f};
    engine::Vector3 NewPosition{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace effects
