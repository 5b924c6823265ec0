#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace menu {

// Builds the 3D preview of one Easy level: one plain tile model per record, at the record's
// position and rotation, under the scene object "MjMastObj". Sits on a preview slot and answers
// the slot messages "CreateLevel" (level index, or -1 for none) and "RemoveCube".
class QuickShowProc : public engine::Behaviour {
public:
    static constexpr int kTileRoom = 1100;

    QuickShowProc();

    std::vector<engine::Ref<engine::GameObject>> childCubeObj;  // tiles of the last build, by record index
    engine::Ref<engine::GameObject> MjMastObj;
    int CardAmount = 0;  // tiles placed by the last build

    void Awake() override;
    void Start() override;

    void CreateLevel(int val);
    void RemoveCube(int slot);
    // Places the tiles of an Easy level; returns how many.
    int CreateCube(int rel);
    // Places the tile of record rei (text str) under pobj; false if the record places none.
    bool DemoLoadCardFromFile(engine::GameObject* pobj, int rei, std::string_view str);

    static int Str2Int(std::string_view i);
    static engine::Vector3 StringToPosition(const std::vector<std::string_view>& strs, size_t idx);
    static engine::Vector3 StringToRotate(const std::vector<std::string_view>& strs, size_t idx);
};

}  // namespace menu
