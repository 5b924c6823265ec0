#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace board {

// Turns a tile once round its vertical axis in place, after a delay, and calls `Halfway` when it
// has its back to where it faced, the moment a new face can go on unseen; then removes itself.
class TileTurn : public engine::Behaviour {
public:
    static constexpr float kSeconds = 0.6f;

    float Delay = 0.0f;
    std::function<void()> Halfway;

    void Start() override;
    void Update() override;

private:
    engine::Quaternion rest_{1.0f, 0.0f, 0.0f, 0.0f};
    float elapsed_ = 0.0f;
    bool turned_ = false;
};

}  // namespace board
