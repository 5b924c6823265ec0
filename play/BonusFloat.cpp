/*
 * Drives the graphic from its accumulated age: an eased rise from the starting local position,
 * then a fade of the image's alpha, after which updates return at once.
 */
#include "play/BonusFloat.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

void BonusFloat::Start() { from_ = transform()->localPosition(); }

void BonusFloat::Update() {
    if (done_) return;
    age_ += engine::Time::deltaTime();
    // The 1e-3 floor prevents division by zero. Halfway through riseTime, eased is 0.75, which
    // lifts the default 110 pixels by 82.5.
    const float rise = std::min(age_ / std::max(riseTime, 1e-3f), 1.0f);
    // Eases out: quick at first, settling at the top.
    const float eased = 1.0f - (1.0f - rise) * (1.0f - rise);
    transform()->SetLocalPosition(from_ + engine::Vector3(0.0f, risePixels * eased, 0.0f));

    auto* image = gameObject()->GetComponent<engine::ui::Image>();
    if (!image) return;
    const float fade = std::clamp((age_ - riseTime) / std::max(fadeTime, 1e-3f), 0.0f, 1.0f);
    engine::Vector4 c = image->color();
    if (c.a != 1.0f - fade) {
        c.a = 1.0f - fade;
        image->SetColor(c);
    }
    if (fade >= 1.0f) {
        image->SetEnabled(false);
        done_ = true;
    }
}
