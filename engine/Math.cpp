#include "engine/Math.h"

#include <cmath>

namespace engine {

Quaternion EulerToQuaternion(const Vector3& d) {
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to 360 in float.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

namespace {
// Snaps values a few ulps away from a whole degree, so data written in tenths reads back exactly.
float Tidy(float degrees) {
    float rounded = std::round(degrees * 1000.0f) / 1000.0f;
    return WrapDegrees(rounded);
}
}  // namespace

Vector3 QuaternionToEuler(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. R = Ry Rx Rz gives R(1,2) = -sin x,
    // R(1,0) = cos x sin z, R(1,1) = cos x cos z, R(0,2) = sin y cos x, R(2,2) = cos y cos x.
    float r12 = m[2][1];
    float sx = -r12;
    if (sx > 1.0f) sx = 1.0f;
    if (sx < -1.0f) sx = -1.0f;
    float x, y, z;
    if (std::fabs(sx) > 0.99999f) {
        x = sx > 0 ? 90.0f : -90.0f;
        z = 0.0f;
        // With z = 0: R(0,0) = cos y, R(2,0) = -sin y.
        y = std::atan2(-m[0][2], m[0][0]) * kRad2Deg;
    } else {
        x = std::asin(sx) * kRad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * kRad2Deg;
        y = std::atan2(m[2][0], m[2][2]) * kRad2Deg;
    }
    return Vector3(Tidy(x), Tidy(y), Tidy(z));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any right axis
        r = glm::cross(Vector3(1, 0, 0), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

Quaternion UprightCubeTurn(const Quaternion& rotation) {
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vector3 up(0, 1, 0), forward(0, 0, 1);
    Vector3 a(0.0f);
    float best = -2.0f;
    for (const Vector3& axis : axes) {
        const float d = glm::dot(rotation * axis, up);
        if (d > best) best = d, a = axis;
    }
    Vector3 b(0.0f);
    best = -2.0f;
    for (const Vector3& axis : axes) {
        if (std::fabs(glm::dot(axis, a)) > 0.5f) continue;
        const float d = glm::dot(rotation * axis, forward);
        // Ties (a cube turned 45 degrees) keep the first axis, so the choice is stable.
        if (d > best + 1e-4f) best = d, b = axis;
    }
    // g takes y to a and z to b, so x goes to a x b.
    return glm::normalize(glm::quat_cast(glm::mat3(glm::cross(a, b), a, b)));
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
