#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "state/Rig.h"

namespace play {

// Orders probe hits nearest first.
struct RayHitComparer {
    bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const { return a.distance < b.distance; }
};

// Keeps the rig's camera in front of whatever lies between it and the pivot, never nearer than
// closestDistance1 (which therefore works as the zoom distance) and never farther than where the
// scene placed it.
class ProtectCameraFromWallClip : public engine::Behaviour, public state::RigDistance {
public:
    // Its process-wide fields are inherited from state::RigDistance.

    float clipMoveTime = 0.05f;  // smoothing time when the camera must come closer
    float returnTime = 0.4f;     // smoothing time when it may move back out
    float sphereCastRadius = 0.1f;
    float closestDistance = 0.5f;  // kept for scenes that set it; the bound is closestDistance1
    std::string dontClipTag = "Player";
    bool protecting = false;  // something blocks the view

    void Start() override;
    void LateUpdate() override;

    float OriginalDistance() const { return m_OriginalDist; }

    // Critically damped smoothing of current toward target over dt with smoothing time T and no
    // speed limit; velocity is the smoothing state, updated in place. A result that would pass the
    // target stops on it.
    static float SmoothDistance(float current, float target, float& velocity, float smoothTime, float dt);

private:
    bool Ignored(const engine::Collider* c) const;
    // Casts from the pivot back along the view; the camera's wanted distance from the pivot.
    float ProbeTargetDistance(engine::Transform& pivot);

    // What the last probe saw: while nothing in the world moved, came, went or was retagged and
    // the settings are the same, its answer holds and the casts are not made again.
    struct ProbeKey {
        uint64_t world = ~0ull;
        uint64_t objects = ~0ull;
        uint64_t pivot = ~0ull;
        float originalDist = 0.0f;
        float radius = 0.0f;
        std::string dontClipTag;
        bool operator==(const ProbeKey&) const = default;
    };
    ProbeKey m_ProbeKey;
    float m_ProbeTarget = 0.0f;

    engine::Ref<engine::GameObject> m_Cam;
    engine::Ref<engine::GameObject> m_Pivot;
    float m_OriginalDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    float m_CurrentDist = 0.0f;
    engine::Ray m_Ray;
    std::vector<engine::RaycastHit> m_Hits;
    RayHitComparer m_RayHitComparer;
};

}  // namespace play
