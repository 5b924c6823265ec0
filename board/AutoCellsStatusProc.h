#pragma once
#include <cstdint>

#include "engine/Behaviour.h"

namespace board {

// Shrinks a matched tile on the spot and destroys it shortly after. Attached to every tile when
// the board places it; the board starts it by setting Status to kRemoving.
class AutoCellsStatusProc : public engine::Behaviour {
public:
    static constexpr int32_t kIdle = -1;
    static constexpr int32_t kRemoving = 9;
    // The shrink is per frame, not per second: a tile at 60 frames a second is under 2 % of its
    // size by the time it goes.
    static constexpr float kShrinkPerFrame = 0.875f;

    int32_t Status = kIdle;
    float RemoveScaleTime = 0.5f;  // seconds until the tile object is destroyed

    void Update() override;
    void ScaleToRemoved(float dt);
};

}  // namespace board
