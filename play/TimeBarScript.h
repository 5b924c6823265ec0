#pragma once
#include "engine/Behaviour.h"

namespace play {

// The bar that fills while the start scene's wait runs out: its horizontal scale follows the
// elapsed part of StartScript's start-up wait.
class TimeBarScript : public engine::Behaviour {
public:
    void Update() override;

    // (StartTimeOrg - StartTime) / StartTimeOrg, kept within 0..1.
    static float Progress();
};

}  // namespace play
