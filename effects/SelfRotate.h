#pragma once
#include "engine/Behaviour.h"

namespace effects {

// Turns the object steadily about its own depth axis, 10 degrees a second.
class SelfRotate : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace effects
