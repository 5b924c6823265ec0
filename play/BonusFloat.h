#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

// The bonus graphic's own motion: it rises from where it was placed, then fades out. The object
// itself stays until the play controller's delayed destroy takes it.
class BonusFloat : public engine::Behaviour {
public:
    float riseTime = 1.1f;     // seconds
    float risePixels = 110.0f;  // reference pixels
    float fadeTime = 0.45f;    // seconds, after the rise

    void Start() override;
    void Update() override;

private:
    engine::Vector3 from_{0.0f};
    float age_ = 0.0f;
    bool done_ = false;
};
