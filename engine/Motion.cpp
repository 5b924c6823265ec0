/*
 * Computes the next position of a point on its way to another, by a straight step, a damped spring
 * or a turn about the origin. The functions are independent and keep nothing between calls. The
 * spring's velocity lives with the caller, who must pass the same variable back each frame.
 */
#include "engine/Motion.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDistance is negative: without it, coinciding points would
    // divide by zero below.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // A critically damped spring, integrated with the usual rational approximation of exp(-x).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    // The speed limit works by shortening the pull: with maxSpeed 10 and smoothTime 0.5, a target
    // 20 away pulls as if it were 5 away. An infinite limit skips the clamp.
    float maxChange = maxSpeed * smoothTime;
    float changeLength = glm::length(change);
    if (std::isfinite(maxChange) && changeLength > maxChange && changeLength > 0.0f)
        change = change / changeLength * maxChange;
    Vector3 goal = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // With deltaTime 0, temp is 0 and decay is 1, so this gives back current.
    Vector3 result = goal + (change + temp) * decay;
    // Passing the target would mean an overshoot: stop on it.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : Vector3(0.0f);
    }
    return result;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A vector near zero length has no usable direction, so blend linearly instead of dividing by
    // its length.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    Vector3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = la + (lb - la) * t;
    if (angle < 1e-5f) return glm::normalize(da + (db - da) * t) * length;
    Vector3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis at right angles serves.
        axis = glm::cross(da, Vector3(1, 0, 0));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(da, Vector3(0, 1, 0));
    }
    // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5, this turns 45 degrees and the length is 3.
    Vector3 dir = glm::angleAxis(angle * t, glm::normalize(axis)) * da;
    return dir * length;
}

}  // namespace engine
