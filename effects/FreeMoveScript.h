#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace effects {

// Moves a 3D object in a straight line to a target point after a delay, optionally within a
// time limit after which it jumps there. Idle until the scene sets Status to 2.
class FreeMoveScript : public engine::Behaviour {
public:
    engine::Vector3 NewPosition{0.0f};  // target point, world
    float DelayTime = 0.5f;             // wait before moving
    float Speed = 10.0f;                // units per second
    float MoveTime = -1.0f;             // time limit of the move; negative: none
    int Status = 0;                     // 2 move, 9 arrived, anything else idle

    void Update() override;
};

}  // namespace effects
