/*
 * Judges a press of the primary button at its release, carrying its start, age and moved flag
 * between Update calls, which must come once a frame because released_ lasts for a single call.
 */
#include "play/TapGesture.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Screen.h"

namespace play {

// A 1080 by 1920 screen gives 0.02 * 1080 = 21.6 pixels.
float TapGesture::Slop() {
    return kSlopFraction * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
}

void TapGesture::Update(float dt) {
    released_ = false;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const engine::Vector2 at(pointer.x, pointer.y);
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press that begins with two fingers down is never followed, so its release picks
        // nothing.
        following_ = engine::Input::touchCount() < 2;
        moved_ = false;
        elapsed_ = 0.0f;
        start_ = at;
    } else if (following_) {
        elapsed_ += dt;
    }
    // Within a press moved_ is never cleared, so a finger that strays and returns is still no tap.
    if (following_) {
        // A second finger makes it a pinch; the press can no longer be a tap.
        if (engine::Input::touchCount() >= 2 || glm::distance(at, start_) > Slop()) moved_ = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        released_ = following_ && !moved_ && elapsed_ <= kTapTime;
        following_ = false;
    }
}

}  // namespace play
