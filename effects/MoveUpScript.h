#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace effects {

// Makes a sprite rise slowly (one unit a second) while it fades out; it stays where it ends.
class MoveUpScript : public engine::Behaviour {
public:
    float DelayTime = 0.25f;            // wait before rising
    float MoveTime = 1.5f;              // how long it rises and fades
    engine::Vector3 OrgPosition{0.0f};  // local position at start
    engine::Vector3 NewPosition{0.0f};  // OrgPosition + 30 up, used as a world point
    engine::SpriteRenderer* m_SpriteRenderer = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace effects
