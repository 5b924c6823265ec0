#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// A picture or a plain coloured rectangle filling its element's rectangle.
class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Vector4 color() const { return color_; }
    void SetColor(const Vector4& c);
    bool raycastTarget = true;
    // Horizontal fill 0..1 from the left (progress bars).
    float fillAmount = 1.0f;

private:
    std::shared_ptr<Sprite> sprite_;
    Vector4 color_{1, 1, 1, 1};
};

}  // namespace engine::ui
