#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace engine {

// Triangles with normals and texture coordinates; submesh i is drawn with material slot i.
class Mesh : public Asset {
public:
    using Asset::Asset;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<uint32_t>> submeshes;

    Vector3 boundsMin() const;
    Vector3 boundsMax() const;

    // Shared primitives, built once.
    static std::shared_ptr<Mesh> Cube();    // edge 1, centred, uv 0..1 on every side
    static std::shared_ptr<Mesh> Quad();    // 1 x 1 in the xy plane facing -z, centred
    static std::shared_ptr<Mesh> Sphere();  // diameter 1
    // A new cube of the given edge, one submesh, uv 0..1 on every side, each side upright as a
    // viewer outside it sees it (the bottom with its top towards +z).
    static std::shared_ptr<Mesh> Box(float edge, std::string name = "Box");
};

}  // namespace engine
