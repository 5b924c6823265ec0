// The matchable set search and the hint that shows a set.
#include <algorithm>
#include <cstdio>

#include "board/MakeCube.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "state/Play.h"

namespace board {

int MakeCube::CheckEnPairAmount() {
    enPairAmounmt = 0;
    enPairHitIdx = {-1, -1, -1};
    // Every set is met in all six orders, so six hits mean one face has three live tiles; the
    // first hit is the lowest such set.
    // Cells past the placed ones are never live: the scan stops there.
    const int end = std::min(CellsDMax, CellsPlaced);
    for (int i = 0; i < end; ++i) {
        if (!IsLive(i)) continue;
        const int32_t face = Cells[i].Type;
        for (int j = 0; j < end; ++j) {
            if (j == i || !IsLive(j) || Cells[j].Type != face) continue;
            for (int k = 0; k < end; ++k) {
                if (k == i || k == j || !IsLive(k) || Cells[k].Type != face) continue;
                ++enPairAmounmt;
                if (enPairAmounmt > 5) return enPairAmounmt;
                if (enPairAmounmt == 1) enPairHitIdx = {i, j, k};
            }
        }
    }
    return enPairAmounmt;
}

void MakeCube::SetHint(int) {
    if (BusyTime > 0.0f || ShowHintTime > 0.0f) return;
    enPairAmounmt = CheckEnPairAmount();
    if (enPairAmounmt == 0) return;
    HideMaskCube();
    HideHint();
    const engine::Prefab* marker = engine::Resources::LoadPrefab("MjCube/MjCubeBox__hint");
    for (int i = 0; i < 3; ++i) {
        const int c = enPairHitIdx[i];
        engine::Log::Info("reb " + std::to_string(i) + " " + std::to_string(c));
        engine::GameObject* tile = Cells[c].Cobj.Get();
        if (!tile) continue;
        const engine::Vector3 p = tile->transform()->localPosition();
        char text[96];
        std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
        engine::Log::Info("reb " + std::to_string(i) + " " + text);
        // The marker has no parent: its rotation becomes the tile's own orientation.
        engine::GameObject* hint = engine::Instantiate(marker, p, engine::AngleAxis(180.0f, engine::Vector3(0, 1, 0)));
        childCubeHint[i] = hint;
        if (hint) hint->transform()->SetRotation(tile->transform()->localRotation());
    }
    ShowHintTime = 5.5f;
    BusyTime = 0.35f;
    HideMaskCube();
    RepeatCount = 0;
    RepeatTime = 0.0f;
    SeledCount = 0;
    if (state::PlayCounters::HintCount > 0) state::PlayCounters::HintCount -= 1;
    state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Hint;
}

void MakeCube::HideHint() {
    for (auto& marker : childCubeHint) {
        if (marker) engine::Destroy(marker.Get());
        marker.Reset();
    }
}

}  // namespace board
