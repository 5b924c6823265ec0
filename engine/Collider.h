#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Rigidbody;

// A shape the physics queries can hit. Colliders on inactive objects, disabled colliders and
// objects waiting for destruction are not hit.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0.0f};  // local

    // Exact ray test in world space; fills distance, point and normal of the entry point.
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point, Vector3& normal) const = 0;
    // Sphere swept along a ray: conservative for boxes (the box grown by the radius on every side).
    virtual bool SphereCast(const Ray& ray, float radius, float maxDistance, float& distance, Vector3& point,
                            Vector3& normal) const = 0;
    virtual bool OverlapsSphere(const Vector3& centre, float radius) const = 0;
    virtual Vector3 WorldCenter() const;

    bool Hittable() const;
    Rigidbody* attachedRigidbody() const;

    static const std::vector<Collider*>& All();
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};  // local
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point, Vector3& normal) const override;
    bool SphereCast(const Ray& ray, float radius, float maxDistance, float& distance, Vector3& point,
                    Vector3& normal) const override;
    bool OverlapsSphere(const Vector3& centre, float radius) const override;

private:
    bool RayBox(const Ray& ray, float grow, float maxDistance, float& distance, Vector3& point, Vector3& normal) const;

    // The box in the world, kept while its transform, centre and size stay as they were: most
    // colliders (a board's tiles) stand still while every frame's probes test them.
    struct WorldBox {
        uint64_t pose = ~0ull;
        Vector3 localCenter{0.0f}, localSize{0.0f};
        Vector3 center{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        Quaternion inverse{1, 0, 0, 0};
        Vector3 half{0.0f};
        float radius = 0.0f;  // of the sphere round the box, for a quick miss
    };
    const WorldBox& InWorld() const;
    mutable WorldBox world_;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local, scaled by the largest axis of the object's scale
    float WorldRadius() const;
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point, Vector3& normal) const override;
    bool SphereCast(const Ray& ray, float radius, float maxDistance, float& distance, Vector3& point,
                    Vector3& normal) const override;
    bool OverlapsSphere(const Vector3& centre, float radius) const override;
};

}  // namespace engine
