/*
 * Answers ray, sphere-cast and overlap queries by a linear scan over all registered colliders.
 * Each query first drops colliders that are not hittable or lie outside the layer mask, then
 * leaves the geometry to the collider itself. Results hold raw collider pointers that own nothing,
 * so they must not outlive the colliders.
 */
#include "engine/Physics.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {
bool InMask(const Collider* c, unsigned mask) {
    int layer = c->gameObject()->layer();
    // Layer 3 needs mask bit 8. A layer outside 0 to 31 has no bit, and shifting by it would be
    // undefined, so such colliders pass any mask.
    return layer < 0 || layer > 31 || (mask & (1u << layer)) != 0;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    bool found = false;
    for (Collider* c : Collider::All()) {
        if (!c->Hittable() || !InMask(c, layerMask)) continue;
        RaycastHit h;
        // Results go to a local first, so hit is written only by a nearer collider and stays as
        // the caller left it when nothing is struck. At equal distances the earlier collider wins.
        if (c->Raycast(ray, maxDistance, h.distance, h.point, h.normal) && (!found || h.distance < hit.distance)) {
            h.collider = c;
            hit = h;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Collider::All()) {
        if (!c->Hittable() || !InMask(c, layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h.distance, h.point, h.normal)) {
            h.collider = c;
            hits.push_back(h);
        }
    }
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Collider::All()) {
        if (!c->Hittable() || !InMask(c, layerMask)) continue;
        RaycastHit h;
        if (c->SphereCast(ray, radius, maxDistance, h.distance, h.point, h.normal)) {
            h.collider = c;
            hits.push_back(h);
        }
    }
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, unsigned layerMask) {
    std::vector<Collider*> out;
    // Includes every collider the sphere touches, in registry order, not sorted by nearness.
    for (Collider* c : Collider::All())
        if (c->Hittable() && InMask(c, layerMask) && c->OverlapsSphere(centre, radius)) out.push_back(c);
    return out;
}

void Physics::Step(float dt) { Rigidbody::StepAll(dt); }

}  // namespace engine
