#pragma once
#include "engine/Behaviour.h"

namespace engine {

// The smallest vertical field of view, in degrees, that shows at least `minVerticalAngle`
// vertically and `minHorizontalAngle` across on a view of the given width-to-height aspect.
float FitFieldOfView(float minVerticalAngle, float minHorizontalAngle, float aspect);

// Keeps the camera on its object at FitFieldOfView for the aspect it draws with, so a scene laid
// out for one screen shape still shows its subject on narrower and wider ones: a taller phone
// sees as much across as the one the scene was made for, a landscape window as much vertically.
class FieldOfViewFit : public Behaviour {
public:
    float minVerticalAngle = 30.0f;
    float minHorizontalAngle = 0.0f;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace engine
