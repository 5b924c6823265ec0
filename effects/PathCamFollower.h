#pragma once
#include "engine/Behaviour.h"
#include "engine/BezierPath.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class PathCreator;
}

namespace effects {

// Carries its object once along a path, after an optional delay, turning it as it goes, and
// leaves it at a fixed orientation at the end. The object is hidden until it travels. The scene
// starts it by setting StartFlag.
class PathCamFollower : public engine::Behaviour {
public:
    engine::Ref<engine::PathCreator> pathCreator;  // without it nothing happens
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    float Speed = 5.0f;                 // path units per second
    engine::Vector3 FixedRotate{0.0f};  // local rotation angles at the end, degrees
    int StartFlag = 0;                  // 0 idle or done, 1 waiting for DelayTime, else travelling
    float DelayTime = 0.0f;
    float distanceTravelled = 0.0f;
    float TotalTime = 0.0f;          // the path's length, taken at start
    float MidDistance = 0.0f;        // half of it
    engine::Vector3 velocity{0.0f};  // state of the position smoothing

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The path was edited: carry on from the point of the new path nearest the object.
    void OnPathChanged();

    static const char* EndOfPathName(engine::EndOfPathInstruction e);

private:
    int listener_ = 0;
};

}  // namespace effects
