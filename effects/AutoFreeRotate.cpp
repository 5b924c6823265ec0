/*
 * Hides the object by scaling it to zero, counts the wait down, then restores the scale and turns
 * it a little each frame.
 */
#include "effects/AutoFreeRotate.h"

#include "engine/ReducedMotion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace effects {

using engine::Vector3;

// Must be read before the first start request sets the scale to zero.
void AutoFreeRotate::Start() { OrgSca = transform()->localScale(); }

void AutoFreeRotate::Update() {
    engine::Transform* t = transform();
    if (StatusFlag == 0) return;
    if (StatusFlag == 1) {
        t->SetLocalScale(Vector3(0.0f));
        DelayTime = 1.5f;
        StatusFlag = 2;
        return;
    }
    // Below zero means the wait is over, so later frames go on to the turn.
    if (DelayTime >= 0.0f) {
        DelayTime -= engine::Time::deltaTime();
        if (DelayTime < 0.0f) t->SetLocalScale(OrgSca);
        else engine::Time::WakeAfter(DelayTime);
        return;
    }
    rot = t->eulerAngles();
    if (engine::ReducedMotion::On()) return;  // shown, but still
    t->Rotate(Vector3(0.0f, Speed * engine::Time::deltaTime(), 0.0f));
}

}  // namespace effects
