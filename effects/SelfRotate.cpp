#include "effects/SelfRotate.h"

#include "engine/ReducedMotion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace effects {

void SelfRotate::Update() {
    if (engine::ReducedMotion::On()) return;
    // About the own axis (0, 0, -1): a positive turn about -z is a negative one about z.
    transform()->Rotate(engine::Vector3(0.0f, 0.0f, -10.0f * engine::Time::deltaTime()));
}

}  // namespace effects
