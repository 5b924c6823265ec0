#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PathCreator.h"

namespace board {

// Carries one tile along a path into its place: it waits hidden at the path's start for its
// delay, then shows itself and travels at a fixed speed, keeping its orientation in the shape,
// and drops the path object once it has arrived (the path ends at the tile's place).
class PathFollower : public engine::Behaviour {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kFlying = 2;

    engine::Ref<engine::PathCreator> pathCreator;
    float Speed = 5.0f;                 // units per second
    engine::Vector3 FixedRotate{0.0f};  // local Euler angles kept while flying
    int32_t StartFlag = kIdle;
    float DelayTime = 0.0f;
    engine::Ref<engine::GameObject> PathObj;
    bool StartHint = false;  // hide the tile until the delay has run out
    float distanceTravelled = 0.0f;
    float TotalTime = 0.0f;  // the path's length, in units

    // The creation step: runs once, after the board has set the fields above and before the
    // first frame step. The board calls it as soon as it has set them, so that no frame shows
    // the tile in its place before it is sent to the start of its path.
    void Setup();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The rest of the way at once: the tile shows in its place and the path goes.
    void Land();

private:
    void OnPathChanged();
    void SetRendererVisible(bool visible);

    bool setUp_ = false;
    int listener_ = 0;
};

}  // namespace board
