#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody;
}

namespace effects {

// Throws a set of physics balls when the space bar goes down: each gets a random sideways speed
// and a random push along this object's up direction.
class BallControl : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> balls;

    void Update() override;
};

}  // namespace effects
