#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform() const;
};

// Queries against every hittable collider, exact for rays against boxes and spheres.
class Physics {
public:
    static constexpr float kInfinity = 1e30f;
    static constexpr unsigned kAllLayers = ~0u;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        unsigned layerMask = kAllLayers);
    // Every hit, in no particular order (sort them by distance when it matters).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              unsigned layerMask = kAllLayers);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                                 unsigned layerMask = kAllLayers);
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, unsigned layerMask = kAllLayers);

    // The fixed step's body integration.
    static void Step(float dt);
};

}  // namespace engine
