/*
 * Answers ray, swept-sphere and overlap queries against boxes and spheres in world space. A box
 * takes the query into its own frame using a cached world pose, while a sphere solves a quadratic.
 * Both treat a swept sphere as a ray against a shape grown by the radius, then move the hit point
 * back by that radius. Colliders are registered from construction to destruction, and the shape
 * tests don't consult Hittable(), so that check is up to the caller.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

namespace engine {

namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> all;
    return all;
}
}  // namespace

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Collider*>& Collider::All() { return Registry(); }

bool Collider::Hittable() const {
    return enabled() && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->destroyPending();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

namespace {
// Slack on the quick-miss spheres, so rounding never turns a hit into a miss.
float Loose(float radius) { return radius * 1.0001f + 1e-4f; }
}  // namespace

// The centre and size are public fields that can change without notice, so they are compared on
// each call along with the transform's version. The reference points at the cache itself, which a
// later call may rewrite.
const BoxCollider::WorldBox& BoxCollider::InWorld() const {
    const Transform* t = transform();
    const uint64_t pose = t->worldVersion();
    if (pose != world_.pose || center != world_.localCenter || size != world_.localSize) {
        world_.pose = pose;
        world_.localCenter = center;
        world_.localSize = size;
        world_.center = WorldCenter();
        world_.rotation = t->rotation();
        world_.inverse = glm::inverse(world_.rotation);
        // The absolute scale keeps the extents of a mirrored object positive: size 2 at scale -3
        // gives a half extent of 3.
        world_.half = size * glm::abs(t->lossyScale()) * 0.5f;
        world_.radius = glm::length(world_.half);
    }
    return world_;
}

// Box: slab test in the box's own frame, where it is axis-aligned. Scale goes into the half
// extents so distances stay in world units.
bool BoxCollider::RayBox(const Ray& ray, float grow, float maxDistance, float& distance, Vector3& point,
                         Vector3& normal) const {
    if (maxDistance < 0.0f) return false;  // every hit is at 0 or beyond
    const WorldBox& box = InWorld();
    const Vector3 c = box.center;
    // Far from the sphere round the (grown) box along the whole ray: no hit.
    {
        const Vector3 oc = c - ray.origin;
        const float dd = glm::dot(ray.direction, ray.direction);
        // Dividing by the squared length gives a ray parameter even when the direction isn't a
        // unit vector. A zero direction leaves only the origin to test.
        float along = dd > 0.0f ? glm::dot(oc, ray.direction) / dd : 0.0f;
        along = std::clamp(along, 0.0f, maxDistance);
        const Vector3 off = oc - ray.direction * along;
        // The radius comes from the grown extents because corners move out by more than grow: half
        // extents of 1 grown by 1 reach 3.46, not 1.73 + 1.
        const float r = Loose(glm::length(box.half + Vector3(std::max(grow, 0.0f))));
        if (glm::dot(off, off) > r * r) return false;
    }
    const Quaternion& rot = box.rotation;
    const Quaternion& inv = box.inverse;
    Vector3 half = box.half + Vector3(grow);
    Vector3 o = inv * (ray.origin - c);
    Vector3 d = inv * ray.direction;
    float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
    int axisIn = -1;
    float signIn = 0;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces can't be divided by d. It misses when it starts
        // outside them, and otherwise this axis sets no limit.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < -half[a] || o[a] > half[a]) return false;
            continue;
        }
        // With a half extent of 1, o = -3 and d = 1, the ray enters at 2 and leaves at 4. The swap
        // keeps entry first for a ray going the other way, which enters through the positive face.
        float t1 = (-half[a] - o[a]) / d[a];
        float t2 = (half[a] - o[a]) / d[a];
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axisIn = a;
            signIn = s;
        }
        tmax = std::min(tmax, t2);
        // The ray is inside the box only between its latest entry and earliest exit, so once these
        // cross there is no hit.
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    // A ray starting inside the box hits it at distance 0, as engines report.
    float hitT = tmin < 0 ? 0.0f : tmin;
    if (hitT > maxDistance) return false;
    distance = hitT;
    point = ray.GetPoint(hitT);
    Vector3 n(0.0f);
    // A ray that starts inside has entered through no face, so its normal points back against the
    // ray.
    if (axisIn >= 0 && tmin >= 0) n[axisIn] = signIn;
    else n = -d;
    normal = glm::normalize(rot * n);
    return true;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point, Vector3& normal) const {
    return RayBox(ray, 0.0f, maxDistance, distance, point, normal);
}

bool BoxCollider::SphereCast(const Ray& ray, float radius, float maxDistance, float& distance, Vector3& point,
                             Vector3& normal) const {
    if (!RayBox(ray, radius, maxDistance, distance, point, normal)) return false;
    // This brings the point from the grown face to the real one: a half extent of 1 and radius 0.5
    // hit at 1.5 and report 1. The distance remains that of the sphere's centre.
    point -= normal * radius;
    return true;
}

bool BoxCollider::OverlapsSphere(const Vector3& centre, float radius) const {
    const WorldBox& box = InWorld();
    const Vector3 offset = centre - box.center;
    const float reach = Loose(box.radius + std::max(radius, 0.0f));
    if (glm::dot(offset, offset) > reach * reach) return false;
    Vector3 local = box.inverse * offset;
    // Clamping gives the box's nearest point to the centre. A centre inside the box is its own
    // nearest point, at distance 0.
    Vector3 closest = glm::clamp(local, -box.half, box.half);
    return glm::length(local - closest) <= radius;
}

float SphereCollider::WorldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}

namespace {
// The direction must have unit length, since the quadratic leaves out its squared length. For a
// centre 5 ahead and radius 1, b = -5, cc = 24 and disc = 1, so the hit is at 4.
bool RaySphere(const Ray& ray, const Vector3& c, float r, float maxDistance, float& distance, Vector3& point,
               Vector3& normal) {
    Vector3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float s = std::sqrt(disc);
    float t = -b - s;
    if (t < 0) {
        // With both roots negative the whole sphere lies behind the origin.
        if (-b + s < 0) return false;
        t = 0;  // inside
    }
    if (t > maxDistance) return false;
    distance = t;
    point = ray.GetPoint(t);
    normal = t == 0 ? -ray.direction : glm::normalize(point - c);
    return true;
}
}  // namespace

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point,
                             Vector3& normal) const {
    return RaySphere(ray, WorldCenter(), WorldRadius(), maxDistance, distance, point, normal);
}

bool SphereCollider::SphereCast(const Ray& ray, float r, float maxDistance, float& distance, Vector3& point,
                                Vector3& normal) const {
    if (!RaySphere(ray, WorldCenter(), WorldRadius() + r, maxDistance, distance, point, normal)) return false;
    point -= normal * r;
    return true;
}

bool SphereCollider::OverlapsSphere(const Vector3& centre, float r) const {
    return glm::length(centre - WorldCenter()) <= WorldRadius() + r;
}

}  // namespace engine
