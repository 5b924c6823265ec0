#pragma once
// A small board scene for the board's tests: the orbit camera's view of the shape, the tile and
// path parents, the editor parent and the board controller on "Scripts".
#include <cstdio>
#include <string>
#include <vector>

#include "board/AutoCellsStatusProc.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "levels/LevelFormat.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "tests/TestWorld.h"

namespace board_test {

struct TileSpec {
    float x = 0, y = 0, z = 0;
    float rx = 270, ry = 0, rz = 0;
};

// One record of the level format for a tile (record number n, 1-based).
inline std::string Record(int n, const TileSpec& t) {
    return levels::TileRecordText(levels::NearestStoredTile(n, {t.x, t.y, t.z}, {t.rx, t.ry, t.rz}));
}

inline std::string Shape(const std::vector<TileSpec>& tiles) {
    std::string s;
    for (size_t i = 0; i < tiles.size(); ++i) s += Record(static_cast<int>(i) + 1, tiles[i]) + "*";
    return s + "z";
}

// A wall of tiles facing the camera, rows of `perRow`, 2.2 apart, centred on x = 0 about y = 8.
inline std::vector<TileSpec> Wall(int count, int perRow = 6) {
    std::vector<TileSpec> tiles;
    for (int i = 0; i < count; ++i) {
        TileSpec t;
        t.x = (static_cast<float>(i % perRow) - (perRow - 1) * 0.5f) * 2.2f;
        t.y = 8.0f + (static_cast<float>(i / perRow) - 1.0f) * 2.2f;
        t.z = -6.0f;
        tiles.push_back(t);
    }
    return tiles;
}

class BoardFixture : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        play::PlayScript::HintCount = 3;
        play::PlayScript::ReshuffleCount = 0;
        menu::MenuScript::SelChallenge = 0;
        menu::MenuScript::SelLevel = 0;
        menu::MenuScript::SelStyle = 0;
    }

    void BuildScene() {
        engine::World::BuildScope scope;
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->fieldOfView = 30.0f;
        cam->transform()->SetPosition(engine::Vector3(0, 8, -83));
        cam->transform()->LookAt(engine::Vector3(0, 8, 0));
        engine::GameObject::Create("MjMastObj");
        engine::GameObject::Create("PathMastObj");
        engine::GameObject::Create("EditorMastObjs");
        scripts = engine::GameObject::Create("Scripts");
        scripts->AddComponent<board::MakeCube>();
    }

    board::MakeCube* board() const { return scripts->GetComponent<board::MakeCube>(); }

    // Builds a shape and gives its cells the faces listed (cell k gets faces[k]), dressed.
    void BuildWithFaces(const std::vector<TileSpec>& tiles, const std::vector<int>& faces) {
        board()->BuildLevel(0, Shape(tiles));
        SetFaces(faces);
    }
    void SetFaces(const std::vector<int>& faces) {
        for (size_t k = 0; k < faces.size(); ++k) {
            board()->Cells[k].Type = faces[k];
            board()->ChangeCubeMaterial(static_cast<int>(k), 0);
        }
    }

    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

    static std::string CellName(int cell) {
        char text[16];
        std::snprintf(text, sizeof text, "Cell:%04d", cell);
        return text;
    }
    void TapName(const std::string& name) { scripts->SendMessage("SeledObject", name); }
    void TapCell(int cell) { TapName(CellName(cell)); }

    // What the play scene does on a press: a ray from the camera through the screen point, the
    // first object hit sent to the board by name. Returns the name sent, or "" if nothing was hit.
    std::string PickAtScreen(const engine::Vector3& screen) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(screen), hit, 200.0f)) return "";
        std::string name = hit.collider->gameObject()->name();
        TapName(name);
        return name;
    }
    std::string PickTile(int cell) {
        engine::GameObject* tile = board()->Cells[cell].Cobj.Get();
        return PickAtScreen(engine::Camera::main()->WorldToScreenPoint(tile->transform()->position()));
    }

    engine::GameObject* Tile(int cell) const { return board()->Cells[cell].Cobj.Get(); }
    std::string FaceMaterial(int cell) const {
        auto m = Tile(cell)->GetComponent<engine::MeshRenderer>()->materials();
        return m.size() > 1 && m[1] ? m[1]->name : "";
    }
    std::string BodyMaterial(int cell) const {
        auto m = Tile(cell)->GetComponent<engine::MeshRenderer>()->materials();
        return !m.empty() && m[0] ? m[0]->name : "";
    }
    bool Masked(int cell) const { return FaceMaterial(cell).rfind("Cells/Material/Mask/", 0) == 0; }

    static int CountNamed(const std::string& name) {
        int n = 0;
        for (auto& o : engine::World::Current().objects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }

    engine::GameObject* scripts = nullptr;
};

}  // namespace board_test
