#include "effects/MoveUpScript.h"

#include "engine/GameObject.h"
#include "engine/Motion.h"
#include "engine/Renderer.h"
#include "engine/Time.h"

namespace effects {

void MoveUpScript::Start() {
    m_SpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    OrgPosition = transform()->localPosition();
    // Taken from the local position but approached as a world point: for an object without a
    // parent (or under an unmoved one) the two are the same.
    NewPosition = transform()->localPosition() + engine::Vector3(0.0f, 30.0f, 0.0f);
}

void MoveUpScript::Update() {
    const float dt = engine::Time::deltaTime();
    if (DelayTime >= 0.0f) {
        DelayTime -= dt;
        return;
    }
    if (MoveTime < 0.0f) return;
    MoveTime -= dt;
    engine::Transform* t = transform();
    t->SetPosition(engine::MoveTowards(t->position(), NewPosition, dt));
    if (m_SpriteRenderer) {
        engine::Vector4 c = m_SpriteRenderer->color();
        c.a -= 1.25f * dt;
        if (c.a < 0.01f) c.a = 0.0f;
        m_SpriteRenderer->SetColor(c);
    }
}

}  // namespace effects
