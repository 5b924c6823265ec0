#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace menu {

// A short side-to-side shake of the object about where it stands, fading out: "not this one".
// Playing again during a shake starts over from the same resting place.
class Shake : public engine::Behaviour {
public:
    float Duration = 0.4f;    // seconds
    float Amplitude = 0.22f;  // local units at the start
    float Frequency = 9.0f;   // full sways a second

    void Play();
    bool Playing() const { return timeLeft_ > 0.0f; }
    void Update() override;

private:
    float timeLeft_ = 0.0f;
    engine::Vector3 rest_{0.0f};
};

}  // namespace menu
