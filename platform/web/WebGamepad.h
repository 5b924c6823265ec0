#pragma once
#include <set>

#include "engine/GamepadKeys.h"
#include "engine/Input.h"

namespace platform::web {

// Gamepads through the browser's Gamepad API, read once a frame, as the keys the game knows
// (GamepadKeys). Only pads in the standard layout are read: the browser names no buttons of
// the others. Pads come and go while the page runs.
class WebGamepad {
public:
    void Poll(engine::InputQueue& queue);
    void ReleaseAll(engine::InputQueue& queue) { keys_.ReleaseAll(queue); }
    // A pad in the standard layout was read in the last poll.
    bool connected() const { return !seen_.empty(); }

private:
    engine::GamepadKeys keys_;
    std::set<int> seen_;     // pads read in the last frame
    std::set<int> ignored_;  // pads not in the standard layout, said once
};

}  // namespace platform::web
