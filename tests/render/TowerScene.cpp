/*
 * Builds a fixed scene that puts tiles, particles and interface on the screen together: a twisted
 * tower of tiles, a looping burst above it, and a dark strip with a label. RegisterTowerScene only
 * hands the builder to the scene manager; the objects are made when the builder runs. Tile
 * positions and the choice of faces follow from loop counters and sorted file names, so the tower
 * comes out the same each time with the same assets. Where pictures are absent, plain colours take
 * their place.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "resources/TileLook.h"
#include "tests/render/TowerScene.h"

namespace render_test {

namespace {

using engine::Vector3;
using engine::Vector4;

// Face pictures of the mahjong style where they have been baked; plain colours otherwise.
constexpr float kEdge = 1.8f, kMargin = 0.12f;

// Never returns an empty list, which the builder relies on when it takes a remainder by its size.
// A missing folder only sets the error code and leaves the loop with nothing to visit, and the
// colours below fill in. The picture left out by name is the one BodyMaterial uses.
std::vector<std::shared_ptr<engine::Material>> FaceMaterials(const std::string& look, bool selected) {
    std::vector<std::shared_ptr<engine::Material>> faces;
    std::error_code ec;
    std::filesystem::path dir = engine::Resources::AssetFile("Cells/Material/" + look + "/Mahjong");
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png" && entry.path().stem() != "mjpng_xx")
            files.push_back(entry.path().string());
    // Directory order is unspecified. Without the sort, a tile could get a different face on
    // another machine.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        faces.push_back(resources::TileMaterial("TowerFace", std::make_shared<engine::Texture>("TowerFace", f),
                                                selected, kEdge, kMargin));
    }
    if (faces.empty())
        for (int i = 0; i < 34; ++i) {
            auto m = resources::TileMaterial("TowerFace", nullptr, selected, kEdge, kMargin);
            // Goes once round the colour circle in 34 steps: 6.283 is a full turn, and the offsets
            // 2.1 and 4.2 set the channels about a third of a turn apart. For i = 0 this gives
            // roughly (0.50, 0.93, 0.06).
            float h = static_cast<float>(i) / 34.0f;
            m->color = Vector4(0.5f + 0.5f * std::sin(6.283f * h), 0.5f + 0.5f * std::sin(6.283f * h + 2.1f),
                               0.5f + 0.5f * std::sin(6.283f * h + 4.2f), 1.0f);
            faces.push_back(m);
        }
    return faces;
}

std::shared_ptr<engine::Material> BodyMaterial(const std::string& look, bool selected) {
    auto m = resources::TileMaterial("TowerBody", nullptr, selected, kEdge, kMargin);
    std::string file = engine::Resources::AssetFile("Cells/Material/" + look + "/Mahjong/mjpng_xx.png");
    std::error_code ec;
    // The form with an error code does not throw, so a failed lookup also ends in the plain cream
    // colour.
    if (std::filesystem::exists(file, ec)) m->mainTexture = std::make_shared<engine::Texture>("TowerBody", file);
    else m->color = Vector4(0.96f, 0.93f, 0.84f, 1.0f);
    return m;
}

void BuildTowerScene() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = Vector4(0.07f, 0.22f, 0.24f, 1.0f);
    cam->transform()->SetPosition(Vector3(-16.0f, 34.0f, -40.0f));
    cam->transform()->LookAt(Vector3(0.0f, 20.0f, 0.0f));

    // One mesh and one set of materials serve all the tiles, so a change to any of them shows on
    // every tile that uses it.
    auto mesh = resources::TileMesh(kEdge);
    auto body = BodyMaterial("Normal", false);
    auto bodyMasked = BodyMaterial("Mask", true);
    auto faces = FaceMaterials("Normal", false);
    auto masked = FaceMaterials("Mask", true);

    auto* root = engine::GameObject::Create("MjMastObj");
    // 20 storeys of a 3 x 3 block and a cap of three: 183 tiles, each storey turned a little.
    int n = 0;
    for (int storey = 0; storey < 21; ++storey) {
        float turn = static_cast<float>(storey) * 9.0f;
        for (int k = 0; k < 9; ++k) {
            // On the cap only k = 1, 4 and 7 remain, the middle column, which makes a row of
            // three.
            if (storey == 20 && k % 3 != 1) continue;
            // Turns k into a place from -1 to 1 on each axis: k = 5 gives gx = 1 and gz = 0.
            int gx = k % 3 - 1, gz = k / 3 - 1;
            // Pads the number to four digits, so tile 7 is "Cell:0007". The count of zeros is
            // unsigned and would wrap round from 10000 tiles on.
            auto* tile = engine::GameObject::Create("Cell:" + std::string(4 - std::to_string(n).size(), '0') +
                                                    std::to_string(n));
            tile->transform()->SetParent(root->transform(), false);
            engine::Quaternion q = engine::EulerToQuaternion(Vector3(0, turn, 0));
            // The offset is turned by the same rotation as the tile itself, so a storey turns as
            // one block about the tower's axis. Steps of 2.05 against an edge of 1.8 leave gaps of
            // 0.25.
            tile->transform()->SetLocalPosition(q * Vector3(gx * 2.05f, storey * 2.05f, gz * 2.05f));
            tile->transform()->SetLocalRotation(q);
            auto* r = tile->AddComponent<engine::MeshRenderer>();
            r->mesh = mesh;
            // Both are on the fifth storey, which holds tiles 36 to 44: the middle one and its
            // neighbour at gx = 1.
            bool selected = n == 40 || n == 41;
            const auto& set = selected ? masked : faces;
            // Faces repeat when there are fewer than tiles: with 34 of them, tile 40 takes face 6.
            r->SetMaterials({selected ? bodyMasked : body, set[static_cast<size_t>(n) % set.size()]});
            ++n;
        }
    }

    auto* burst = engine::GameObject::Create("Burst");
    burst->transform()->SetPosition(Vector3(0.0f, 43.0f, 0.0f));
    auto* ps = burst->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    ps->duration = 1.0f;
    ps->emissionRate = 60.0f;
    ps->startSpeed = 4.0f;
    ps->startSize = 0.8f;
    ps->startColor = Vector4(1.0f, 0.85f, 0.4f, 1.0f);
    // Alpha runs down to 0, so particles fade out instead of vanishing at full strength.
    ps->endColor = Vector4(1.0f, 0.4f, 0.1f, 0.0f);

    auto* canvasObj = engine::GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::ui::Canvas>();
    auto* strip = engine::GameObject::Create("Strip");
    strip->transform()->SetParent(canvasObj->transform(), false);
    strip->transform()->SetLocalPosition(Vector3(0.0f, 820.0f, 0.0f));
    strip->AddComponent<engine::ui::RectTransform>()->size = engine::Vector2(1080.0f, 200.0f);
    strip->AddComponent<engine::ui::Image>()->SetColor(Vector4(0.0f, 0.0f, 0.0f, 0.35f));
    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetParent(strip->transform(), false);
    // Leaves 40 units free at each side of the strip and 20 above and below.
    label->AddComponent<engine::ui::RectTransform>()->size = engine::Vector2(1000.0f, 160.0f);
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(72);
    // Fixed text, not counted from the loop, so it has to be changed along with the tower.
    text->SetText("183 tiles");
}

}  // namespace

void RegisterTowerScene() {
    // The check makes it harmless to call this more than once.
    if (!engine::SceneManager::Exists(kTowerScene)) engine::SceneManager::Register(kTowerScene, BuildTowerScene);
}

}  // namespace render_test
