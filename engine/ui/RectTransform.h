#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

// Size and pivot of an interface element. Its transform's world position is the pivot's point on
// the screen, in pixels; the world scale scales the size.
class RectTransform : public Component {
public:
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    void SetSize(Vector2 s);
    // Corners on the screen: x, y of the bottom-left, then width and height, in pixels.
    Vector4 ScreenRect() const;
    bool Contains(Vector2 screenPoint) const;
};

}  // namespace engine::ui
