// Face pictures, styles and the masked look of selected tiles.
#include "board/MakeCube.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"

namespace board {

// The fruit and plant sets have no pictures numbered 24 and 33.
const std::array<const char*, 34> MakeCube::TabMahjongMats = {
    "mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5", "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9",
    "mjpng_c1", "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6", "mjpng_c7", "mjpng_c8", "mjpng_c9",
    "mjpng_t1", "mjpng_t2", "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7", "mjpng_t8", "mjpng_t9",
    "mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb"};
const std::array<const char*, 34> MakeCube::TabFruitMats = {
    "frpng_01", "frpng_02", "frpng_03", "frpng_04", "frpng_05", "frpng_06", "frpng_07", "frpng_08", "frpng_09",
    "frpng_10", "frpng_11", "frpng_12", "frpng_13", "frpng_14", "frpng_15", "frpng_16", "frpng_17", "frpng_18",
    "frpng_19", "frpng_20", "frpng_21", "frpng_22", "frpng_23", "frpng_25", "frpng_26", "frpng_27", "frpng_28",
    "frpng_29", "frpng_30", "frpng_31", "frpng_32", "frpng_34", "frpng_35", "frpng_36"};
const std::array<const char*, 34> MakeCube::TabPlantMats = {
    "plmat_01", "plmat_02", "plmat_03", "plmat_04", "plmat_05", "plmat_06", "plmat_07", "plmat_08", "plmat_09",
    "plmat_10", "plmat_11", "plmat_12", "plmat_13", "plmat_14", "plmat_15", "plmat_16", "plmat_17", "plmat_18",
    "plmat_19", "plmat_20", "plmat_21", "plmat_22", "plmat_23", "plmat_25", "plmat_26", "plmat_27", "plmat_28",
    "plmat_29", "plmat_30", "plmat_31", "plmat_32", "plmat_34", "plmat_35", "plmat_36"};

namespace {
const char* LookFolder(int look) { return look == 1 ? "Cells/Material/Mask/" : "Cells/Material/Normal/"; }
}  // namespace

int MakeCube::FaceIndex(int32_t faceId) {
    for (int i = 0; i < kFaceCount; ++i)
        if (TabDefInit[i] == faceId) return i;
    return -1;
}

std::string MakeCube::BodyPath(int look) { return std::string(LookFolder(look)) + "Mahjong/mjpng_xx"; }

std::string MakeCube::FacePicturePath(int look, int style, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceCount) return {};
    switch (style) {
        case 0: return std::string(LookFolder(look)) + "Mahjong/" + TabMahjongMats[faceIndex];
        case 1: return std::string(LookFolder(look)) + "Fruit/" + TabFruitMats[faceIndex];
        case 2: return std::string(LookFolder(look)) + "Plant/" + TabPlantMats[faceIndex];
        default: return {};
    }
}

void MakeCube::DressTile(engine::GameObject* tile, int32_t faceId, int look) {
    const int face = FaceIndex(faceId);
    auto* renderer = tile->GetComponent<engine::MeshRenderer>();
    if (face < 0 || !renderer) return;
    const std::string facePath = FacePicturePath(look, SelStyle, face);
    std::shared_ptr<engine::Material> picture =
        facePath.empty() ? nullptr : engine::Resources::Load<engine::Material>(facePath);
    std::shared_ptr<engine::Material> body = engine::Resources::Load<engine::Material>(BodyPath(look));
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->materials();
    if (materials.size() < 2) materials.resize(2);
    materials[1] = std::move(picture);
    materials[0] = std::move(body);
    renderer->SetMaterials(std::move(materials));
}

void MakeCube::ChangeCubeMaterial(int cell, int look) {
    if (cell < 0 || cell >= static_cast<int>(Cells.size())) return;
    CCells& c = Cells[cell];
    if (c.Idx == -1 || !c.Cobj) return;
    if (FaceIndex(c.Type) < 0) {
        engine::Log::Info("Error no Materials!" + std::to_string(c.Type));
        return;
    }
    DressTile(c.Cobj.Get(), c.Type, look);
}

void MakeCube::ChangeMaskCubeMaterial(int cell, int look) {
    if (cell < 0 || cell >= static_cast<int>(Cells.size())) return;
    CCells& c = Cells[cell];
    if (!c.Cobj) return;
    DressTile(c.Cobj.Get(), c.Type, look);
}

void MakeCube::ShowMaskCube(int slot, int cell) {
    if (slot < 0 || slot >= 3) return;
    MaskBack[slot] = cell;
    ChangeMaskCubeMaterial(cell, 1);
}

void MakeCube::HideMaskCube() {
    for (int32_t& slot : MaskBack) {
        if (slot == -1) continue;
        ChangeMaskCubeMaterial(slot, 0);
        slot = -1;
    }
}

void MakeCube::ChangeAllcubeMaterial(int) {
    SelStyle = SelStyle + 1 >= 3 ? 0 : SelStyle + 1;
    for (int cell = 0; cell < CellsDMax; ++cell)
        if (IsLive(cell)) ChangeCubeMaterial(cell, 0);
}

}  // namespace board
