/*
 * Stores an image's sprite and colour, asking for a redraw on each set, even when the value is
 * unchanged.
 */
#include "engine/ui/Image.h"

#include "engine/RenderState.h"

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    RenderState::MarkChanged();
}

void Image::SetColor(const Vector4& c) {
    color_ = c;
    RenderState::MarkChanged();
}

}  // namespace engine::ui
