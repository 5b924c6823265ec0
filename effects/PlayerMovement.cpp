/*
 * Shifts the object each frame by a step scaled to the frame time: at moveSpeed 10, a frame of
 * 0.02 seconds gives a step of 0.2.
 */
#include "effects/PlayerMovement.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace effects {

using engine::Input;
using engine::KeyCode;

void PlayerMovement::Update() {
    engine::Transform* t = transform();
    const float step = moveSpeed * engine::Time::deltaTime();
    // Each key on its own: opposite keys held together cancel out.
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) t->Translate(t->forward() * step);
    // The two keys share one test, so holding both still moves a single step.
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) t->Translate(-t->forward() * step);
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) t->Translate(-t->right() * step);
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) t->Translate(t->right() * step);
}

}  // namespace effects
