#pragma once
#include "engine/Math.h"

namespace engine {

// Moving a point toward another, the ways behaviours animate positions.

// At most maxDistance along the straight line to target; lands exactly on it when it is that
// close or closer.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

// Critically damped approach to target, reaching it in about smoothTime seconds; velocity is the
// caller's state between frames. maxSpeed limits the speed (infinity for none). Never overshoots.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

// Spherical interpolation of two vectors as directions from the origin: the direction turns
// evenly from a's to b's while the length goes linearly from |a| to |b|; t is clamped to [0, 1].
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

}  // namespace engine
