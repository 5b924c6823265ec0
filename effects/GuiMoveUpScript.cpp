/*
 * Takes the start position when the request is seen, waits, then raises and fades the image until
 * MoveTime runs out and the object is destroyed.
 */
#include "effects/GuiMoveUpScript.h"

#include "engine/GameObject.h"
#include "engine/Motion.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace effects {

using engine::Vector3;

void GuiMoveUpScript::Start() {
    OrgPosition = transform()->position();
    NewPosition = OrgPosition + Vector3(0.0f, 350.0f, 0.0f);
}

void GuiMoveUpScript::Update() {
    if (StartFlag == 0) return;
    engine::Transform* t = transform();
    if (StartFlag == 1) {
        // Arranged now so the object goes even if frames are skipped.
        engine::Destroy(gameObject(), DelayTime + MoveTime);
        // Read again because the object may have been moved since Start; the target is now 300
        // above, not 350.
        OrgPosition = t->position();
        NewPosition = OrgPosition + Vector3(0.0f, 300.0f, 0.0f);
        StartFlag = 2;
    }
    const float dt = engine::Time::deltaTime();
    if (DelayTime > 0.0f) {
        DelayTime -= dt;
        return;
    }
    if (MoveTime <= 0.0f) return;
    MoveTime -= dt;
    if (MoveTime <= 0.0f) {
        StartFlag = 0;
        engine::Destroy(gameObject());
    }
    if (auto* image = gameObject()->GetComponent<engine::ui::Image>()) {
        engine::Vector4 c = image->color();
        // Applied once a frame: after 60 frames about 22 percent of the alpha is left.
        c.a *= 0.975f;
        image->SetColor(c);
    }
    // At the default speed 300 units take about two seconds, so a shorter MoveTime ends the rise
    // on the way.
    t->SetPosition(engine::MoveTowards(t->position(), NewPosition, Speed * dt));
}

}  // namespace effects
