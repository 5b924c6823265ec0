#pragma once
#include "engine/Behaviour.h"

namespace effects {

// Moves its object with the arrow keys or W/A/S/D, along its own axes.
class PlayerMovement : public engine::Behaviour {
public:
    float moveSpeed = 10.0f;  // units per second

    void Update() override;
};

}  // namespace effects
