// The board's resources: the tile model and its face materials, the hint marker, the tap and
// match effects, the fly-in paths and the board's shared fields.
#include <memory>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "effects/HintGlow.h"
#include "engine/BezierPath.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/PathCreator.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SharedFields.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "levels/LevelCheck.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"
#include "resources/TileLook.h"
#include "state/FaceStyles.h"

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr float kTileMargin = 0.12f;  // body rim around each face picture

// The normal look's material shows the picture of its name framed by the body's (the body's own
// in itself, as an undressed tile shows it); the masked look's shows the same picture (the same
// texture, so one texture layer serves both) with the selection drawn over it by the tile shader.
void RegisterMaterial(const std::string& path, const std::string& normalPath) {
    const bool masked = path != normalPath;
    engine::Resources::RegisterLazyAsset(path, [path, normalPath, masked] {
        std::shared_ptr<engine::Texture> picture;
        if (masked) {
            auto normal = engine::Resources::Load<engine::Material>(normalPath);
            picture = normal ? normal->mainTexture : nullptr;
        } else {
            picture = resources::TileFacePicture(path, engine::Resources::AssetFile(path + ".png"),
                                                 engine::Resources::AssetFile(board::MakeCube::BodyPath(0) + ".png"),
                                                 levels::kTileEdge, kTileMargin);
        }
        return resources::TileMaterial(path, std::move(picture), masked, levels::kTileEdge, kTileMargin);
    });
}

void RegisterFaceMaterials() {
    for (int look = 0; look < 2; ++look) {
        RegisterMaterial(board::MakeCube::BodyPath(look), board::MakeCube::BodyPath(0));
        for (int style = 0; style < state::kStyleCount; ++style)
            for (int face = 0; face < board::MakeCube::kFaceCount; ++face)
                RegisterMaterial(board::MakeCube::FacePicturePath(look, style, face),
                                 board::MakeCube::FacePicturePath(0, style, face));
    }
}

GameObject* BuildTile() {
    static const std::shared_ptr<engine::Mesh> mesh = resources::TileMesh(levels::kTileEdge);
    GameObject* tile = GameObject::Create("CubeBox0");
    auto* box = tile->AddComponent<engine::BoxCollider>();
    box->size = Vector3(levels::kTileEdge);
    auto* renderer = tile->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    // Undressed (the level preview), the tile is a plain body on every side.
    auto body = engine::Resources::Load<engine::Material>(board::MakeCube::BodyPath(0));
    renderer->SetMaterials({body, body});
    return tile;
}

// A glowing shell a little larger than a tile, and a pulsing ring over the screen where the
// tile is, drawn over whatever hides it. No collider: taps must reach the tile.
GameObject* BuildHintMarker() {
    static const std::shared_ptr<engine::Material> glow = [] {
        auto m = std::make_shared<engine::Material>("MjCube/MjCubeBox__hint", "unlit");
        m->color = Vector4(1.0f, 0.86f, 0.3f, 0.5f);
        m->transparent = true;
        return m;
    }();
    GameObject* marker = GameObject::Create("MjCubeBox__hint");
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Cube();
    renderer->SetMaterial(glow);
    marker->transform()->SetLocalScale(Vector3(levels::kTileEdge + 0.25f));
    marker->AddComponent<effects::HintGlow>();
    return marker;
}

const resources::layout::ParticleEffect kBoardParticles[] = {
    // The ring at a tapped tile. It ends itself; the board only replaces it at the next tap.
    {"Playing/MyShockwave",
     "MyShockwave",
     0.6f,
     {.duration = 0.3f,
      .startLifetime = 0.35f,
      .startSpeed = 7.0f,
      .speedJitter = 0.1f,
      .startSize = 0.35f,
      .endSizeFactor = 0.2f,
      .startColor = {1.0f, 0.95f, 0.7f, 0.9f},
      .endColor = {1.0f, 0.7f, 0.2f, 0.0f},
      .drag = 3.0f,
      .shape = engine::ParticleSettings::Shape::Ring,
      .shapeRadius = 0.6f,
      .bursts = {{0.0f, 28}}}},
    // The burst where a matched tile vanishes.
    {"MyParticles/MyEliminateParticle",
     "MyEliminateParticle",
     0.0f,
     {.duration = 1.0f,
      .startLifetime = 0.9f,
      .startSpeed = 6.0f,
      .speedJitter = 0.4f,
      .startSize = 0.45f,
      .endSizeFactor = 0.1f,
      .startColor = {1.0f, 0.85f, 0.3f, 1.0f},
      .endColor = {0.9f, 0.3f, 0.1f, 0.0f},
      .gravity = 6.0f,
      .drag = 1.5f,
      .shape = engine::ParticleSettings::Shape::Sphere,
      .shapeRadius = 0.5f,
      .bursts = {{0.0f, 36}}}},
};

// Paths end at their object's origin (the tile's place) and start in front of the shape, off to
// the side their name gives; each is short enough (about 20 units, 1.3 s at the fly-in speed)
// for the last tile to land well before play begins.
GameObject* BuildPath(const char* name, const std::vector<Vector3>& anchors) {
    GameObject* root = GameObject::Create(name);
    auto* path = root->AddComponent<engine::PathCreator>();
    path->SetPath(engine::BezierPath::Through(anchors));
    return root;
}

void RegisterPrefabs() {
    engine::Resources::RegisterPrefab("MjCube/CubeBox0", BuildTile);
    engine::Resources::RegisterPrefab("MjCube/MjCubeBox__hint", BuildHintMarker);
    for (const resources::layout::ParticleEffect& effect : kBoardParticles)
        resources::layout::RegisterParticleEffect(effect);
    engine::Resources::RegisterPrefab("Paths/PathStart", [] {
        return BuildPath("PathStart", {{0.0f, 5.0f, -17.0f}, {0.0f, 4.0f, -8.0f}, {0.0f, 0.0f, 0.0f}});
    });
    engine::Resources::RegisterPrefab("Paths/PathStartLeft", [] {
        return BuildPath("PathStartLeft", {{-15.0f, 3.0f, -11.0f}, {-6.0f, 3.5f, -6.0f}, {0.0f, 0.0f, 0.0f}});
    });
    engine::Resources::RegisterPrefab("Paths/PathStartRight", [] {
        return BuildPath("PathStartRight", {{15.0f, 3.0f, -11.0f}, {6.0f, 3.5f, -6.0f}, {0.0f, 0.0f, 0.0f}});
    });
}

}  // namespace

namespace resources {

void RegisterBoardResources() {
    RegisterFaceMaterials();
    RegisterPrefabs();
}

}  // namespace resources
