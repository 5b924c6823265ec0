#pragma once
#include <memory>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace engine {

class Texture;

// A picture (or part of one) drawn flat: by a sprite renderer in the world or an interface image.
class Sprite : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Vector2 sizePixels)
        : Asset(std::move(name)), texture(std::move(texture)), size(sizePixels) {}
    std::shared_ptr<Texture> texture;
    Vector2 size;                // pixels of the picture
    Vector4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;  // world size = size / pixelsPerUnit
};

}  // namespace engine
