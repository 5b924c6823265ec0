// Face pictures, styles and the masked look of selected tiles.
#include "board/MakeCube.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "state/FaceStyles.h"

namespace board {

namespace {
// Only 1 selects the masked folder; any other look falls back to the normal one.
const char* LookFolder(int look) { return look == 1 ? "Cells/Material/Mask/" : "Cells/Material/Normal/"; }
}  // namespace

// Turns a face id into its place in TabDefInit, which also indexes a style's picture list: id 17
// gives 9. An id not found gives -1, which callers must test.
int MakeCube::FaceIndex(int32_t faceId) {
    for (int i = 0; i < kFaceCount; ++i)
        if (TabDefInit[i] == faceId) return i;
    return -1;
}

std::string MakeCube::BodyPath(int look) { return std::string(LookFolder(look)) + "Mahjong/mjpng_xx"; }

// An empty string means no picture. Both indices are checked before the style tables are read.
std::string MakeCube::FacePicturePath(int look, int style, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceCount) return {};
    if (!state::IsStyle(style)) return {};
    const state::FaceStyle& s = state::kFaceStyles[static_cast<size_t>(style)];
    return std::string(LookFolder(look)) + s.folder + "/" + s.faces[static_cast<size_t>(faceIndex)];
}

void MakeCube::DressTile(engine::GameObject* tile, int32_t faceId, int look) {
    const int face = FaceIndex(faceId);
    auto* renderer = tile->GetComponent<engine::MeshRenderer>();
    if (face < 0 || !renderer) return;
    const std::string facePath = FacePicturePath(look, SelStyle, face);
    std::shared_ptr<engine::Material> picture =
        facePath.empty() ? nullptr : engine::Resources::Load<engine::Material>(facePath);
    std::shared_ptr<engine::Material> body = engine::Resources::Load<engine::Material>(BodyPath(look));
    // Works on a copy of the list and hands it back whole: slot 0 is the body, slot 1 the face,
    // and further slots keep what they had.
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->materials();
    if (materials.size() < 2) materials.resize(2);
    materials[1] = std::move(picture);
    materials[0] = std::move(body);
    renderer->SetMaterials(std::move(materials));
}

// A cell with Idx -1, as Match leaves it, is skipped, so a late call cannot redress a tile already
// taken off.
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

// Overwrites the slot without restoring the cell it held, so a new selection calls HideMaskCube
// first.
void MakeCube::ShowMaskCube(int slot, int cell) {
    if (slot < 0 || slot >= 3) return;
    MaskBack[slot] = cell;
    ChangeMaskCubeMaterial(cell, 1);
}

// Each slot is emptied once restored, so calling this again, as SetHint does, changes nothing.
void MakeCube::HideMaskCube() {
    for (int32_t& slot : MaskBack) {
        if (slot == -1) continue;
        ChangeMaskCubeMaterial(slot, 0);
        slot = -1;
    }
}

void MakeCube::ChangeAllcubeMaterial(int) {
    // Must move on before the loop, because DressTile builds the picture path from SelStyle.
    SelStyle = state::NextStyle(SelStyle);
    for (int cell = 0; cell < CellsDMax; ++cell)
        if (IsLive(cell)) ChangeCubeMaterial(cell, 0);
}

}  // namespace board
