#pragma once
#include <cstdint>
#include <memory>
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
    // Above 0, every side also shows a picture inset by this fraction of its uv range: such a
    // mesh takes one material more than it has submeshes, the last being that picture.
    float faceInset = 0.0f;

    Vector3 boundsMin() const;
    Vector3 boundsMax() const;

    // Shared primitives, built once.
    static std::shared_ptr<Mesh> Cube();    // edge 1, centred, uv 0..1 on every side
    static std::shared_ptr<Mesh> Quad();    // 1 x 1 in the xy plane facing -z, centred
    static std::shared_ptr<Mesh> Sphere();  // diameter 1
    // A tile: one submesh, a cube of the given edge, with the face picture (material 1) inset by
    // the given margin on each of the six sides, so any side the player sees names the tile.
    // Body and picture are one surface, drawn in one pass.
    static std::shared_ptr<Mesh> Tile(float edge, float inset);
};

}  // namespace engine
