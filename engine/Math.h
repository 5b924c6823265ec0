#pragma once
// Vector and rotation types of the engine, and the Euler-angle rule the game's data is written in.
//
// Coordinates are left-handed, y up, +z forward; a camera looks along its +z. The vector formulas are
// the usual ones: only the meaning of the axes is left-handed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// Rotation by Euler angles in degrees, applied about the fixed axes z, then x, then y:
// R = Ry * Rx * Rz.
Quaternion EulerToQuaternion(const Vector3& degrees);

// Reads Euler angles back: each in [0, 360). At x = 90 or 270 (gimbal lock) the whole turn about the
// vertical is put into y and z is 0, so angles such as (270, 90, 0) read back as written.
Vector3 QuaternionToEuler(const Quaternion& rotation);

// Angle in degrees folded into [0, 360).
float WrapDegrees(float degrees);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +z looks along forward with y as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

// For a cube placed with `rotation`: the quarter-turn symmetry g of the cube such that
// rotation * g has +y as near to up as the cube allows (exactly up for a cube standing upright),
// then +z as near to +z.
Quaternion UprightCubeTurn(const Quaternion& rotation);

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;  // plane: dot(normal, p) + distance = 0
};

float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);

}  // namespace engine
