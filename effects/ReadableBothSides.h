#pragma once
#include "engine/Behaviour.h"

namespace effects {

// A flat picture seen from behind shows its mirror image. While the main camera is behind the
// object, this flips the object about its own vertical axis, so a turning title or sign reads the
// right way round from both sides.
class ReadableBothSides : public engine::Behaviour {
public:
    void LateUpdate() override;
};

}  // namespace effects
