/*
 * Builds a preview of an Easy level from tile objects. The CreateLevel message leads to
 * CreateCube, which splits the level's string at '*', destroys the previous tiles and gives each
 * piece to DemoLoadCardFromFile. RemoveCube does nothing, so the old tiles stay until the next
 * build.
 */
#include "menu/QuickShowProc.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "levels/LevelTables.h"

namespace menu {

using engine::GameObject;
using engine::Vector3;

QuickShowProc::QuickShowProc() {
    on("CreateLevel", &QuickShowProc::CreateLevel);
    on("RemoveCube", &QuickShowProc::RemoveCube);
}

// Empty slots up front let a tile be stored directly at its record's index.
void QuickShowProc::Awake() { childCubeObj.assign(kTileRoom, nullptr); }

void QuickShowProc::Start() { MjMastObj = GameObject::Find("MjMastObj"); }

void QuickShowProc::CreateLevel(int val) {
    // A negative index leaves the present preview and CardAmount as they are.
    if (val < 0) return;
    CardAmount = CreateCube(val);
}

// The next build clears the previous preview itself.
void QuickShowProc::RemoveCube(int) {}

int QuickShowProc::CreateCube(int rel) {
    // Messages may come before this behaviour's own start step.
    if (!MjMastObj) MjMastObj = GameObject::Find("MjMastObj");
    if (!MjMastObj) {
        engine::Log::Info("QuickShowProc: no MjMastObj to build the preview under");
        return 0;
    }
    const std::string_view level = levels::LevelString(levels::kModeEasy, rel);
    const std::vector<std::string_view> pieces = levels::SplitString(level, '*');

    // Works on a copy of the child list, so destroying a child cannot disturb the loop.
    std::vector<engine::Transform*> old = MjMastObj->transform()->children();
    for (engine::Transform* child : old) engine::Destroy(child->gameObject());

    int count = 0;
    // Pieces that give no tile are not counted but still use up their index.
    for (size_t rei = 0; rei < pieces.size(); ++rei)
        if (DemoLoadCardFromFile(MjMastObj.Get(), static_cast<int>(rei), pieces[rei])) ++count;
    return count;
}

bool QuickShowProc::DemoLoadCardFromFile(GameObject* pobj, int rei, std::string_view str) {
    // The preview also shows a record that has lost its last field (its z-rotation reads as 0).
    const std::optional<levels::TileRecord> read = levels::ReadTileRecord(str, levels::kRecordFieldCount - 1);
    if (!read) return false;
    const Vector3 r = read->Euler;

    const engine::Prefab* prefab = engine::Resources::LoadPrefab("MjCube/CubeBox0");
    engine::Log::Info(std::string("DemoLoadCardFromFile ") + (prefab ? prefab->name : "null"));
    GameObject* cube = engine::Instantiate(prefab, Vector3(0.0f), engine::EulerToQuaternion(r));
    if (!cube) return false;

    if (rei >= 0) {
        // Records past the initial room make the list grow.
        if (static_cast<size_t>(rei) >= childCubeObj.size()) childCubeObj.resize(rei + 1);
        childCubeObj[rei] = cube;
    }
    if (pobj) cube->transform()->SetParent(pobj->transform(), true);
    // Set after the parent, so the record's position is measured from the parent.
    cube->transform()->SetLocalPosition(read->Position);
    return true;
}

int QuickShowProc::Str2Int(std::string_view i) { return levels::Str2Int(i); }

Vector3 QuickShowProc::StringToPosition(const std::vector<std::string_view>& strs, size_t idx) {
    return levels::StringToPosition(strs, idx);
}

Vector3 QuickShowProc::StringToRotate(const std::vector<std::string_view>& strs, size_t idx) {
    return levels::StringToRotate(strs, idx);
}

}  // namespace menu
