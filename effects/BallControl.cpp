#include "effects/BallControl.h"

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/ui/FocusNavigator.h"

namespace effects {

void BallControl::Update() {
    // Space is the balls' while the scene has the keys' focus; its buttons are a Tab away.
    engine::ui::FocusNavigator::OfferWorldStop();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    for (auto& ball : balls) {
        // A ball destroyed since the scene was built is skipped.
        engine::Rigidbody* body = ball.Get();
        if (!body) continue;
        const engine::Vector3 u = engine::Random::onUnitSphere();
        const int c = engine::Random::Range(10, 30);
        body->velocity = engine::Vector3(u.x * static_cast<float>(c), 0.0f, u.z * static_cast<float>(c));
        const int r = engine::Random::Range(100, 1000);
        body->AddForce(transform()->up() * static_cast<float>(r));
    }
}

}  // namespace effects
