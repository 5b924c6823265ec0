/*
 * Swings an object sideways along x, less and less, then puts it back where it stood.
 */
#include "menu/Shake.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace menu {

void Shake::Play() {
    // Taken only when still; during a shake it would record a displaced position.
    if (!Playing()) rest_ = transform()->localPosition();
    timeLeft_ = Duration;
}

void Shake::Update() {
    if (!Playing()) return;
    timeLeft_ -= engine::Time::deltaTime();
    if (timeLeft_ <= 0.0f || Duration <= 0.0f) {
        timeLeft_ = 0.0f;
        transform()->SetLocalPosition(rest_);
        return;
    }
    const float elapsed = Duration - timeLeft_;
    // With 0.2 of 0.4 seconds left, the swing reaches at most 0.11, half of Amplitude.
    const float sway = std::sin(elapsed * Frequency * 6.2831853f) * Amplitude * (timeLeft_ / Duration);
    transform()->SetLocalPosition(rest_ + engine::Vector3(sway, 0.0f, 0.0f));
}

}  // namespace menu
