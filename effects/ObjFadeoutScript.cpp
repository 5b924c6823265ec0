/*
 * Update counts DelayTime down, then LifeTime, lowering the sprite's alpha during the second; the
 * removal set in Start runs on its own clock.
 */
#include "effects/ObjFadeoutScript.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace effects {

void ObjFadeoutScript::Start() {
    m_SpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    engine::Destroy(gameObject(), LifeTime + DelayTime);
}

void ObjFadeoutScript::Update() {
    const float dt = engine::Time::deltaTime();
    if (DelayTime > 0.0f) {
        DelayTime -= dt;
        return;
    }
    if (LifeTime > 0.0f) {
        LifeTime -= dt;
        if (m_SpriteRenderer) {
            engine::Vector4 c = m_SpriteRenderer->color();
            // Per frame, not per second: the fade is tuned in frames.
            c.a -= Speed;
            // At the default Speed an opaque sprite takes ten frames to reach 0, and this snap
            // absorbs any rounding remainder.
            if (c.a < 0.01f) c.a = 0.0f;
            m_SpriteRenderer->SetColor(c);
        }
    }
}

}  // namespace effects
