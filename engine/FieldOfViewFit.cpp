/*
 * Widens a camera's vertical field of view until both minimum angles fit its aspect.
 */
#include "engine/FieldOfViewFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

float FitFieldOfView(float minVerticalAngle, float minHorizontalAngle, float aspect) {
    if (aspect <= 0.0f) return minVerticalAngle;
    // Angles don't scale with aspect but their tangents do: 60 degrees across at aspect 0.5 gives
    // 0.577 / 0.5 = 1.155, or about 98 degrees vertically.
    const float halfAcross = std::tan(minHorizontalAngle * 0.5f * kDeg2Rad) / aspect;
    const float across = 2.0f * std::atan(halfAcross) * kRad2Deg;
    return std::max(minVerticalAngle, across);
}

void FieldOfViewFit::Apply() {
    auto* camera = gameObject()->GetComponent<Camera>();
    if (!camera) return;
    const float fov = FitFieldOfView(minVerticalAngle, minHorizontalAngle, camera->aspect());
    if (std::fabs(camera->fieldOfView - fov) > 1e-4f) camera->fieldOfView = fov;
}

}  // namespace engine
