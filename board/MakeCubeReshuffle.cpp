// The reshuffle: the faces of the tiles still on the board are dealt again among them, and the
// new deal is shown only once it is proved finishable by line of sight.
#include <cstdint>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "board/TileTurn.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "levels/DealCheck.h"
#include "state/Play.h"

namespace board {

namespace {

// A small generator of our own, so a deal is the same on every platform and build.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::vector<int32_t> MakeCube::ReshuffleDeal(const std::vector<int32_t>& faces, uint64_t seed) {
    std::vector<int32_t> deal = faces;
    for (size_t i = deal.size(); i > 1; --i) std::swap(deal[i - 1], deal[SplitMix(seed) % i]);
    return deal;
}

bool MakeCube::DealReshuffle() {
    std::vector<int> live;
    std::vector<int32_t> faces;
    std::vector<levels::TileBox> boxes;
    for (int cell = 0; cell < CellsPlaced; ++cell) {
        if (!IsLive(cell)) continue;
        const engine::Transform* t = Cells[cell].Cobj->transform();
        live.push_back(cell);
        faces.push_back(Cells[cell].Type);
        // The tiles as they stand now, which is what a picking ray meets.
        boxes.push_back({cell + 1, t->localPosition(), glm::mat3_cast(t->localRotation())});
    }
    bool twoFaces = false;
    for (int32_t f : faces) twoFaces = twoFaces || f != faces.front();
    if (!twoFaces) return false;
    for (int attempt = 0; attempt < kReshuffleDeals; ++attempt) {
        const uint64_t seed = (static_cast<uint64_t>(SelLevel) << 32) ^ (static_cast<uint64_t>(ReshuffleDone) << 16) ^
                              static_cast<uint64_t>(attempt);
        const std::vector<int32_t> deal = ReshuffleDeal(faces, seed);
        if (deal == faces || !levels::DealFinishable(boxes, deal)) continue;
        engine::Log::Info("Reshuffle " + std::to_string(live.size()) + " tiles, deal " + std::to_string(attempt));
        for (size_t i = 0; i < live.size(); ++i) {
            const int cell = live[i];
            Cells[cell].Type = deal[i];
            engine::GameObject* tile = Cells[cell].Cobj.Get();
            auto* turn = tile->GetComponent<TileTurn>();
            if (!turn) turn = tile->AddComponent<TileTurn>();
            // A wave across the board; the last tile lands well inside the board's lock-out.
            turn->Delay = 0.3f * static_cast<float>(i) / static_cast<float>(live.size());
            turn->Halfway = [board = engine::Ref<MakeCube>(this), cell] {
                if (board) board->ChangeCubeMaterial(cell, 0);
            };
        }
        ++ReshuffleDone;
        return true;
    }
    engine::Log::Info("Reshuffle: no finishable deal in " + std::to_string(kReshuffleDeals) + " tries; the faces stay");
    return false;
}

void MakeCube::SetReshuffle(int) {
    if (ShowReshuffleTime > 0.0f || BusyTime > 0.0f || state::PlayCounters::ReshuffleCount <= 0) return;
    // The selection goes back to the normal look before any face moves.
    HideMaskCube();
    RepeatCount = 0;
    RepeatTime = 0.0f;
    SeledCount = 0;
    HideHint();
    // Nothing to deal (one face left, or no proved deal): nothing is spent.
    if (!DealReshuffle()) return;
    state::PlayCounters::ReshuffleCount -= 1;
    state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Reshuffle;
    RepTime = 0.5f;
    ShowReshuffleTime = 3.0f;
    BusyTime = 1.2f;
}

}  // namespace board
