/*
 * Projects the object's box to the screen each frame and fits a ring image round the result. Start
 * builds the canvas and ring, LateUpdate places, sizes and pulses the ring, and OnDestroy removes
 * them.
 */
#include "effects/HintGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace effects {

using engine::Vector3;
using engine::Vector4;

void HintGlow::Start() {
    engine::GameObject* canvas = engine::GameObject::Create(gameObject()->name() + "Glow");
    auto* c = canvas->AddComponent<engine::ui::Canvas>();
    // Over the board, under the heads-up display and its buttons.
    c->sortingOrder = -1;
    engine::GameObject* ring = engine::GameObject::Create("Ring");
    ring->transform()->SetParent(canvas->transform(), false);
    ring->AddComponent<engine::ui::RectTransform>();
    auto* image = ring->AddComponent<engine::ui::Image>();
    image->SetSprite(engine::Resources::Load<engine::Sprite>("Play/hint_ring"));
    image->raycastTarget = false;  // taps go on to the board
    canvas_ = canvas;
    ring_ = ring;
    // Places and sizes the ring at once, rather than leaving it at its defaults until the next
    // LateUpdate.
    LateUpdate();
}

engine::ui::Image* HintGlow::Ring() const { return ring_ ? ring_->GetComponent<engine::ui::Image>() : nullptr; }

void HintGlow::LateUpdate() {
    engine::ui::Image* image = Ring();
    if (!image) return;
    time_ += engine::Time::deltaTime();
    engine::Camera* camera = engine::Camera::main();
    // The object's box as the camera sees it: the ring spans it however the tile is turned.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool inFront = camera != nullptr;
    if (camera) {
        const engine::Matrix4 m = transform()->localToWorldMatrix();
        for (int i = 0; i < 8 && inFront; ++i) {
            // The three low bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
            const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            const Vector3 s = camera->WorldToScreenPoint(Vector3(m * Vector4(corner, 1.0f)));
            // One corner behind the camera makes the box unusable, so the loop stops and the ring
            // turns fully transparent.
            inFront = s.z > 0.0f;
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    }
    // Swings between 0 and 1; at 1.6 pulses per second one swing takes 0.625 seconds.
    const float wave = 0.5f + 0.5f * std::sin(time_ * PulsePerSecond * 6.2831853f);
    image->SetColor(Vector4(1.0f, 1.0f, 1.0f, inFront ? 0.6f + 0.4f * wave : 0.0f));
    if (!inFront) return;
    auto* canvas = canvas_->GetComponent<engine::ui::Canvas>();
    // The lower bound keeps the division below from dividing by zero.
    const float scale = std::max(1e-4f, canvas->scaleFactor());
    // A box 200 pixels wide at scale 2 gives 200 * 1.4 / 2 = 140 units, pulsing between 131.6 and
    // 148.4.
    const float units = std::max(std::max(x1 - x0, y1 - y0) * RingScale / scale, MinDiameter) * (0.94f + 0.12f * wave);
    ring_->transform()->SetPosition(Vector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f));
    ring_->GetComponent<engine::ui::RectTransform>()->size = engine::Vector2(units);
}

void HintGlow::OnDestroy() {
    // The canvas is not a child of this object, so it has to be destroyed explicitly; the ring is
    // its child and goes with it.
    if (canvas_) engine::Destroy(canvas_.Get());
    canvas_.Reset();
    ring_.Reset();
}

}  // namespace effects
