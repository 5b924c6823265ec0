#pragma once
#include <string>

#include "engine/Asset.h"

namespace engine {

// A picture file, read by the renderer in its upload step before the first frame that shows it.
// Headless runs never read the pixels.
class Texture : public Asset {
public:
    Texture(std::string name, std::string file) : Asset(std::move(name)), file(std::move(file)) {}
    std::string file;  // path of a PNG, absolute or relative to the asset folder
};

}  // namespace engine
