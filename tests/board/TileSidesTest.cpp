// The tile's pictures as a viewer outside each side sees them: never mirrored, and on a tile
// standing upright in its level, top up on the four upright sides.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "tests/board/BoardFixture.h"

using board_test::TileSpec;
using engine::Vector2;
using engine::Vector3;

namespace {

// One side of a mesh: a quad sharing an outward normal, and where its picture's u and v grow
// (v towards the picture's top).
struct SideFrame {
    Vector3 normal, right, up, centre;
};

std::vector<SideFrame> SidesOf(const engine::Mesh& mesh, size_t submesh, const engine::Matrix4& model) {
    std::vector<SideFrame> out;
    const auto& idx = mesh.submeshes[submesh];
    const glm::mat3 turn(model);
    for (size_t t = 0; t + 5 < idx.size(); t += 6) {
        const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        const Vector3 e1 = mesh.vertices[b] - mesh.vertices[a], e2 = mesh.vertices[c] - mesh.vertices[a];
        const Vector2 d1 = mesh.uvs[b] - mesh.uvs[a], d2 = mesh.uvs[c] - mesh.uvs[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        SideFrame f;
        f.normal = glm::normalize(turn * mesh.normals[a]);
        f.right = glm::normalize(turn * ((e1 * d2.y - e2 * d1.y) / det));
        f.up = glm::normalize(turn * ((e2 * d1.x - e1 * d2.x) / det));
        Vector3 centre(0.0f);
        for (size_t k = 0; k < 6; ++k) centre += mesh.vertices[idx[t + k]] / 6.0f;
        f.centre = Vector3(model * engine::Vector4(centre, 1.0f));
        out.push_back(f);
    }
    return out;
}

class TileSides : public board_test::BoardFixture {
protected:
    // The signed screen area of (picture right, picture up) for a camera outside the side looking
    // at it: positive reads as drawn, negative is mirrored.
    float Handedness(const SideFrame& f) {
        engine::Camera* camera = engine::Camera::main();
        const Vector3 worldUp = std::fabs(f.normal.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        camera->transform()->SetPosition(f.centre + f.normal * 10.0f);
        camera->transform()->SetRotation(engine::LookRotation(-f.normal, worldUp));
        const Vector3 p0 = camera->WorldToScreenPoint(f.centre);
        const Vector3 pr = camera->WorldToScreenPoint(f.centre + f.right * 0.1f);
        const Vector3 pu = camera->WorldToScreenPoint(f.centre + f.up * 0.1f);
        return (pr.x - p0.x) * (pu.y - p0.y) - (pr.y - p0.y) * (pu.x - p0.x);
    }
};

// The rotations the level tables use most, quarter turns about every axis, and tilted ones.
const std::vector<Vector3> kRotations = {
    {270, 0, 0},  {270, 180, 0}, {270, 90, 0}, {270, 270, 0}, {270, 30, 0}, {0, 0, 0},   {0, 0, 180},
    {0, 90, 270}, {90, 0, 0},    {0, 270, 90}, {0, 0, 90},    {180, 0, 0},  {90, 90, 0}, {315, 0, 0},
    {45, 45, 45}, {315, 180, 0}, {0, 0, 30},   {0, 0, 200},   {0, 0, 310},  // round a ring that faces the player
};

}  // namespace

TEST_F(TileSides, NoPictureIsMirroredAndUprightTilesShowThemTopUp) {
    BuildScene();
    std::vector<TileSpec> tiles;
    for (size_t i = 0; i < kRotations.size(); ++i)
        tiles.push_back({static_cast<float>(i % 4) * 3.0f, 8.0f + static_cast<float>(i / 4) * 3.0f, 0.0f,
                         kRotations[i].x, kRotations[i].y, kRotations[i].z});
    BuildWithFaces(tiles, std::vector<int>(tiles.size(), 52));
    Seconds(6.0f);  // landed
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Vector3 r = kRotations[i];
        const std::string at = "tile at rotation (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) +
                               ", " + std::to_string(int(r.z)) + ")";
        auto* renderer = Tile(static_cast<int>(i))->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh) << at;
        // Tilted tiles (a 45 degree turn about a level axis) have no upright side.
        const bool upright = std::fmod(r.x, 90.0f) == 0.0f && std::fmod(r.z, 90.0f) == 0.0f;
        for (size_t sub = 0; sub < renderer->mesh->submeshes.size(); ++sub) {
            const auto frames = SidesOf(*renderer->mesh, sub, renderer->ModelMatrix());
            ASSERT_EQ(frames.size(), 6u) << at;
            int uprightSides = 0;
            for (size_t s = 0; s < frames.size(); ++s) {
                const SideFrame& f = frames[s];
                EXPECT_GT(Handedness(f), 0.0f) << at << ", submesh " << sub << ", side " << s << " is mirrored";
                if (!upright || std::fabs(f.normal.y) > 0.01f) continue;
                ++uprightSides;
                EXPECT_GT(f.up.y, 0.999f)
                    << at << ", submesh " << sub << ", side " << s << ": picture top points along (" << f.up.x << ", "
                    << f.up.y << ", " << f.up.z << ")";
            }
            if (upright) {
                EXPECT_EQ(uprightSides, 4) << at;
            }
            // A tilted tile turns its pictures as near to upright as a quarter turn can: the side
            // facing the player (-z) leans no more than 45 degrees.
            for (const SideFrame& f : frames) {
                if (f.normal.z < -0.99f) {
                    EXPECT_GT(f.up.y, 0.7f) << at << ", submesh " << sub << ": front picture leans over";
                }
            }
        }
    }
}

// A turned mesh is a picture matter only: the tile object keeps the level's rotation, which the
// editor writes back and the hint marker copies.
TEST_F(TileSides, TileObjectKeepsTheLevelRotation) {
    BuildScene();
    BuildWithFaces({{0, 8, 0, 0, 0, 90}, {3, 8, 0, 270, 90, 0}}, {52, 52});
    Seconds(6.0f);
    EXPECT_LT(glm::length(Tile(0)->transform()->localEulerAngles() - Vector3(0, 0, 90)), 0.01f);
    EXPECT_LT(glm::length(Tile(1)->transform()->localEulerAngles() - Vector3(270, 90, 0)), 0.01f);
}
