/*
 * Slides the camera along its pivot's backward axis in each late update, so that colliders between
 * the two do not block the view. A probe from the pivot gives the wanted distance, a smoothing
 * step carries the current distance toward it, and the clamped result becomes the camera's local
 * z. Start has to find the camera first; until then the update does nothing. The probe's answer is
 * cached under a key of world state and settings, so a still scene costs no new casts.
 */
#include "play/ProtectCameraFromWallClip.h"

#include <algorithm>
#include <limits>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/RenderState.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"

namespace play {

void ProtectCameraFromWallClip::Start() {
    engine::Camera* camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (!camera) return;
    m_Cam = camera->gameObject();
    engine::Transform* parent = camera->transform()->parent();
    // A camera without a parent serves as its own pivot, so m_Pivot is set whenever m_Cam is.
    m_Pivot = parent ? parent->gameObject() : camera->gameObject();
    m_OriginalDist = glm::length(m_Cam->transform()->localPosition());
    m_CurrentDist = m_OriginalDist;
}

// The tag is read from the attached rigid body, so a solid collider without one always blocks,
// whatever its own object's tag.
bool ProtectCameraFromWallClip::Ignored(const engine::Collider* c) const {
    if (c->isTrigger) return true;
    engine::Rigidbody* body = c->attachedRigidbody();
    return body && body->gameObject()->CompareTag(dontClipTag);
}

float ProtectCameraFromWallClip::SmoothDistance(float current, float target, float& velocity, float smoothTime,
                                                float dt) {
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x). With dt at 0, k is 1 and the result is current, so a paused frame
    // moves nothing. smoothTime divides above and must not be zero.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // True when the result has reached or passed the target from either side; clearing the
    // velocity keeps it from swinging back.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float ProtectCameraFromWallClip::ProbeTargetDistance(engine::Transform& pivot) {
    float targetDist = m_OriginalDist;
    engine::Vector3 forward = pivot.forward();
    // Starting one radius ahead leaves the sphere just touching the pivot.
    m_Ray.origin = pivot.position() + forward * sphereCastRadius;
    m_Ray.direction = -forward;

    bool initialIntersect = false;
    for (engine::Collider* c : engine::Physics::OverlapSphere(m_Ray.origin, sphereCastRadius)) {
        if (!Ignored(c)) {
            initialIntersect = true;
            break;
        }
    }
    if (initialIntersect) {
        // A sphere that starts inside a collider cannot be swept usefully, so a thin ray from one
        // radius further ahead takes its place.
        m_Ray.origin += forward * sphereCastRadius;
        m_Hits = engine::Physics::RaycastAll(m_Ray, m_OriginalDist - sphereCastRadius);
    } else {
        // With a distance of 10 and a radius of 0.1, the sphere's centre starts 0.1 ahead and
        // travels 10.1, ending 10 behind the pivot.
        m_Hits = engine::Physics::SphereCastAll(m_Ray, sphereCastRadius, m_OriginalDist + sphereCastRadius);
    }
    std::sort(m_Hits.begin(), m_Hits.end(), m_RayHitComparer);

    float nearest = std::numeric_limits<float>::infinity();
    bool hitSomething = false;
    for (const engine::RaycastHit& hit : m_Hits) {
        // Ignored hits leave nearest untouched, so the first blocking hit in sorted order sets the
        // distance.
        if (hit.distance < nearest && hit.collider && !Ignored(hit.collider)) {
            nearest = hit.distance;
            // Points behind the pivot have negative local z: a hit at z = -3 gives 3, and its
            // sideways offset is dropped.
            targetDist = -pivot.InverseTransformPoint(hit.point).z;
            hitSomething = true;
        }
    }
    protecting = hitSomething;
    return targetDist;
}

void ProtectCameraFromWallClip::LateUpdate() {
    if (!m_Cam || !m_Pivot) return;
    engine::Transform* pivot = m_Pivot->transform();
    const ProbeKey key{engine::RenderState::Counter(),
                       engine::GameObject::objectsVersion(),
                       pivot->worldVersion(),
                       m_OriginalDist,
                       sphereCastRadius,
                       dontClipTag};
    if (!(key == m_ProbeKey)) {
        m_ProbeTarget = ProbeTargetDistance(*pivot);
        m_ProbeKey = key;
    }
    const float targetDist = m_ProbeTarget;

    float smoothTime = m_CurrentDist > targetDist ? clipMoveTime : returnTime;
    m_CurrentDist = SmoothDistance(m_CurrentDist, targetDist, m_MoveVelocity, smoothTime, engine::Time::deltaTime());
    // Clamping after the smoothing makes a raised closestDistance1 push the camera out at once,
    // without easing.
    if (m_CurrentDist < closestDistance1) m_CurrentDist = closestDistance1;
    else if (m_CurrentDist > m_OriginalDist) m_CurrentDist = m_OriginalDist;

    engine::Vector3 wanted(0.0f, 0.0f, -m_CurrentDist);
    if (m_Cam->transform()->localPosition() != wanted) m_Cam->transform()->SetLocalPosition(wanted);
}

}  // namespace play
