#pragma once
#include "engine/Asset.h"

namespace engine {

// An offscreen colour and depth target a camera can draw into and a material can show.
class RenderTexture : public Asset {
public:
    RenderTexture(int width, int height, std::string name = "RenderTexture")
        : Asset(std::move(name)), width(width), height(height) {}
    int width;
    int height;
    bool isPowerOfTwo = false;
};

}  // namespace engine
