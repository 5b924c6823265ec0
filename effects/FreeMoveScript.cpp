/*
 * Waits, then steps towards the target each frame until it is reached or the time limit runs out.
 */
#include "effects/FreeMoveScript.h"

#include "engine/Motion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace effects {

void FreeMoveScript::Update() {
    if (Status != 2) return;
    const float dt = engine::Time::deltaTime();
    if (DelayTime >= 0.0f) {
        DelayTime -= dt;
        return;
    }
    engine::Transform* t = transform();
    if (MoveTime >= 0.0f) {
        MoveTime -= dt;
        if (MoveTime < 0.0f) {
            // The move below then has no distance left to cover.
            t->SetPosition(NewPosition);
            Status = 9;
        }
    }
    t->SetPosition(engine::MoveTowards(t->position(), NewPosition, Speed * dt));
    const engine::Vector3 left = t->position() - NewPosition;
    // Compares squared lengths: 1e-10 is a distance of 0.00001 units.
    if (glm::dot(left, left) < 1e-10f) Status = 9;
}

}  // namespace effects
