#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {

// The screen rectangle of `object`'s collider as `camera` shows it (x, y of the bottom-left
// corner, width, height in pixels); false without a collider or when it reaches behind the camera.
bool ColliderScreenRect(const Camera& camera, const GameObject& object, Vector4& rect);

// A pressable object of the 3D scene (a button picture the scene picks with a ray) that the
// keyboard focus can rest on as on an interface button. Its rectangle is its collider's box as
// the main camera shows it; pressing it taps the rectangle's middle, so the scene takes it as
// it takes a player's tap.
class FocusTarget : public Component {
public:
    FocusTarget();
    ~FocusTarget() override;
    FocusTarget(const FocusTarget&) = delete;
    FocusTarget& operator=(const FocusTarget&) = delete;

    // The likely choice: where the focus starts.
    bool defaultFocus = false;

    // The screen rectangle (x, y of the bottom-left corner, width, height in pixels); false
    // when the object has no collider, is inactive or lies behind the main camera.
    bool ScreenRect(Vector4& rect) const;

    static const std::vector<FocusTarget*>& All();
};

}  // namespace engine::ui
