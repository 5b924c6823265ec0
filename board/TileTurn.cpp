/*
 * Counts down the delay, then sets the rotation each frame from the elapsed time and the rest
 * rotation, so no rounding error builds up.
 */
#include "board/TileTurn.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace board {

void TileTurn::Start() { rest_ = transform()->localRotation(); }

void TileTurn::Update() {
    const float dt = engine::Time::deltaTime();
    if (Delay > 0.0f) {
        Delay -= dt;
        return;
    }
    elapsed_ += dt;
    const float t = elapsed_ / kSeconds;
    // The easing is symmetric: t = 0.5 gives 0.25 * 2 = 0.5, a turn of 180 degrees.
    if (!turned_ && t >= 0.5f) {
        turned_ = true;
        if (Halfway) Halfway();
    }
    if (t >= 1.0f) {
        transform()->SetLocalRotation(rest_);
        engine::World::Current().Destroy(this);
        return;
    }
    // Eased in and out, so the turn starts and lands softly.
    const float eased = t * t * (3.0f - 2.0f * t);
    transform()->SetLocalRotation(engine::AngleAxis(360.0f * eased, engine::Vector3(0, 1, 0)) * rest_);
}

}  // namespace board
