/*
 * Moves bodies by simple integration, without any collision handling. Each body enters a shared
 * list when constructed and leaves it when destroyed, and StepAll walks that list. Forces and
 * torques gather between steps and are used up by the next one, while impulses change the
 * velocities at once.
 */
#include "engine/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

Vector3 Rigidbody::gravity{0.0f, -9.81f, 0.0f};

namespace {
std::vector<Rigidbody*>& Bodies() {
    static std::vector<Rigidbody*> all;
    return all;
}
}  // namespace

Rigidbody::Rigidbody() { Bodies().push_back(this); }

Rigidbody::~Rigidbody() {
    auto& all = Bodies();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Multiplied by the mass here because Step divides by it, so the mass cancels out.
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // Torque is used directly as angular acceleration; mass and shape play no part.
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) angularVelocity += torque;
    else torque_ += torque;
}

void Rigidbody::Step(float dt) {
    if (isKinematic || !enabled() || !gameObject()->activeInHierarchy()) {
        // A body that is not moving drops its gathered forces, so they do not all act at once when
        // it is released.
        force_ = torque_ = Vector3(0.0f);
        return;
    }
    float m = mass > 0 ? mass : 1.0f;
    Vector3 accel = force_ / m + (useGravity ? gravity : Vector3(0.0f));
    // Velocity is updated before position: from rest with dt 0.02 and default gravity, y velocity
    // becomes -0.1962 and the body already falls 0.003924 in this step.
    velocity += accel * dt;
    angularVelocity += torque_ * dt;
    // The floor at 0 stops strong drag from reversing the motion: drag 60 with dt 0.02 would give
    // a factor of -0.2.
    if (drag > 0) velocity *= std::max(0.0f, 1.0f - drag * dt);
    force_ = torque_ = Vector3(0.0f);
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
    float w = glm::length(angularVelocity);
    // The threshold avoids dividing by a zero length when the body does not spin.
    if (w > 1e-6f) t->SetRotation(glm::angleAxis(w * dt, angularVelocity / w) * t->rotation());
}

void Rigidbody::StepAll(float dt) {
    auto bodies = Bodies();
    for (Rigidbody* b : bodies) b->Step(dt);
}

}  // namespace engine
