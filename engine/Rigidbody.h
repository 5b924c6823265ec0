#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the fixed step: velocity, forces and gravity. Collisions between bodies are not
// resolved; the game only throws things and reads where they go.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};  // radians per second
    float mass = 1.0f;
    float drag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    static Vector3 gravity;
    static void StepAll(float dt);

private:
    void Step(float dt);
    Vector3 force_{0.0f};
    Vector3 torque_{0.0f};
};

}  // namespace engine
