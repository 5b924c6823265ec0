/*
 * Places an element at a fraction of the screen plus an offset, using the size and scale of the
 * canvas above it. Update compares the wanted placement with the last one applied and calls Apply
 * on a difference. Elements that do not follow their parent are also checked for having drifted.
 */
#include "engine/ui/ScreenAnchor.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ScreenAnchor::Placement ScreenAnchor::Wanted(Vector2 units) const {
    return Placement{units, anchor, offset, stretchMargin, followParent, stretchWidth, stretchHeight};
}

const Canvas* ScreenAnchor::FindCanvas() {
    // The parent search is repeated only when the objects version moved or the cached canvas is
    // null.
    if (canvasFoundAt_ != GameObject::objectsVersion() || !canvas_) {
        canvas_ = gameObject()->GetComponentInParent<Canvas>();
        canvasFoundAt_ = GameObject::objectsVersion();
    }
    return canvas_.Get();
}

void ScreenAnchor::Update() {
    const Canvas* canvas = FindCanvas();
    if (!canvas) return;
    if (!(Wanted(canvas->screenSizeUnits()) == placed_)) {
        Apply();
    } else if (!followParent) {
        const Vector3 p = transform()->position();
        // The tolerance, a hundredth of a pixel, keeps rounding from causing a new placement each
        // frame.
        if (std::fabs(p.x - placedAt_.x) > 0.01f || std::fabs(p.y - placedAt_.y) > 0.01f) Apply();
    }
}

void ScreenAnchor::Apply() {
    const Canvas* canvas = FindCanvas();
    // An object that is itself the canvas is left alone, since Canvas::Fit sets its transform.
    if (!canvas || canvas->gameObject() == gameObject()) return;
    const Vector2 units = canvas->screenSizeUnits();
    placed_ = Wanted(units);

    Transform* t = transform();
    // Measured from the screen centre: with 1080x1920 units, anchor (1, 0) and offset (-20, 30)
    // give (520, -930). The depth is kept.
    const Vector3 local((anchor.x - 0.5f) * units.x + offset.x, (anchor.y - 0.5f) * units.y + offset.y,
                        t->localPosition().z);
    if (followParent) {
        if (t->localPosition() != local) t->SetLocalPosition(local);
    } else {
        const float s = canvas->scaleFactor();
        // Canvas units become pixels through the scale, then shift from the screen centre to its
        // bottom-left origin.
        const Vector3 world(static_cast<float>(Screen::width()) * 0.5f + local.x * s,
                            static_cast<float>(Screen::height()) * 0.5f + local.y * s, t->position().z);
        t->SetPosition(world);
        placedAt_ = Vector2(world.x, world.y);
    }

    if (stretchWidth || stretchHeight) {
        if (auto* rect = gameObject()->GetComponent<RectTransform>()) {
            Vector2 size = rect->size;
            if (stretchWidth) size.x = units.x - stretchMargin.x;
            if (stretchHeight) size.y = units.y - stretchMargin.y;
            if (size != rect->size) rect->SetSize(size);
        }
    }
}

}  // namespace engine::ui
