#pragma once
#include <string>

#include "engine/Asset.h"

namespace engine {

// A picture file, read by the renderer in its upload step before the first frame that shows it.
// Headless runs never read the pixels.
//
// A picture may also be shown in a frame: `file` scaled into the square left when `frameInset`
// (a fraction of the side) is taken from every side of the picture `frame`, covering it there.
// Two pictures shown as one are then sampled once per pixel.
class Texture : public Asset {
public:
    Texture(std::string name, std::string file) : Asset(std::move(name)), file(std::move(file)) {}
    Texture(std::string name, std::string file, std::string frame, float frameInset)
        : Asset(std::move(name)), file(std::move(file)), frame(std::move(frame)), frameInset(frameInset) {}
    std::string file;   // path of a PNG, absolute or relative to the asset folder
    std::string frame;  // the same, or empty
    float frameInset = 0.0f;
};

}  // namespace engine
