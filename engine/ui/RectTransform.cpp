/*
 * Turns an element's size, pivot and world transform into a screen rectangle and tests points
 * against it, edges included.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/RenderState.h"

namespace engine::ui {

void RectTransform::SetSize(Vector2 s) {
    size = s;
    RenderState::MarkChanged();
}

Vector4 RectTransform::ScreenRect() const {
    Vector3 p = transform()->position();
    Vector3 s = transform()->lossyScale();
    // The absolute scale keeps width and height positive for a mirrored element.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    // Position (100, 50), pivot (0.5, 0.5) and a scaled size of 80x40 give the corner (60, 30).
    return Vector4(p.x - pivot.x * w, p.y - pivot.y * h, w, h);
}

bool RectTransform::Contains(Vector2 pt) const {
    Vector4 r = ScreenRect();
    return pt.x >= r.x && pt.x <= r.x + r.z && pt.y >= r.y && pt.y <= r.y + r.w;
}

}  // namespace engine::ui
