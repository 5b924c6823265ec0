#pragma once
#include <string>

namespace engine {

// A named resource that is not an object tree: material, texture, sprite, mesh, sound, path.
class Asset {
public:
    explicit Asset(std::string name = {}) : name(std::move(name)) {}
    virtual ~Asset() = default;
    std::string name;
};

}  // namespace engine
