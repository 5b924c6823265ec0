#pragma once
#include <string>

#include "engine/Asset.h"

namespace engine {

// A picture file, loaded by the renderer on first use. Headless runs never read the pixels.
class Texture : public Asset {
public:
    Texture(std::string name, std::string file) : Asset(std::move(name)), file(std::move(file)) {}
    std::string file;  // path of a PNG, absolute or relative to the asset folder
};

}  // namespace engine
