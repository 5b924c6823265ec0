#pragma once
#include "engine/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace effects {

// Fades a sprite out after a delay, a fixed step of opacity per frame, and removes it
// LifeTime + DelayTime seconds after its start.
class ObjFadeoutScript : public engine::Behaviour {
public:
    float Speed = 0.1f;      // opacity lost per frame
    float LifeTime = 1.0f;   // how long it fades
    float DelayTime = 0.5f;  // wait before fading
    engine::SpriteRenderer* m_SpriteRenderer = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace effects
