/*
 * Runs a small state machine on StatusFlag: a request hides the object and turns it backwards, the
 * wait ends by restoring the scale, and the turn ends by going back to idle.
 */
#include "effects/AutoRotate.h"

#include "engine/ReducedMotion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace effects {

using engine::Vector3;

void AutoRotate::Start() {
    // The scale is saved first, since the next line overwrites it.
    OrgSca = transform()->localScale();
    transform()->SetLocalScale(Vector3(0.0f));
}

void AutoRotate::Update() {
    engine::Transform* t = transform();
    if (StatusFlag == 0) return;
    if (StatusFlag == 1) {
        t->SetLocalScale(Vector3(0.0f));
        t->SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
        DelayTime = 0.5f;
        StatusFlag = 2;
        return;
    }
    if (DelayTime >= 0.0f) {
        t->SetLocalScale(Vector3(0.0f));
        DelayTime -= engine::Time::deltaTime();
        if (DelayTime < 0.0f) t->SetLocalScale(OrgSca);
        else engine::Time::WakeAfter(DelayTime);
        return;
    }
    rot = t->eulerAngles();
    // Past the half turn, or no turn at all with reduced motion: facing forward.
    if (rot.y > 181.0f || rot.y < 0.0f || engine::ReducedMotion::On()) {
        // The identity rotation, w first, removes whatever the last step overshot.
        t->SetRotation(engine::Quaternion(1, 0, 0, 0));
        StatusFlag = 0;
        return;
    }
    // At a Speed of -200 the half turn takes 180 / 200 = 0.9 seconds.
    t->Rotate(Vector3(0.0f, Speed * engine::Time::deltaTime(), 0.0f));
}

}  // namespace effects
