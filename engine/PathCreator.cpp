/*
 * Answers path queries in world space by running the local-space path's results through the
 * object's transform. Nothing is cached here, so moving the object shows in the next query without
 * an update event. SetPath replaces the path first and then notifies, so listeners already see the
 * new one.
 */
#include "engine/PathCreator.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void PathCreator::SetPath(BezierPath path) {
    path_ = std::move(path);
    TriggerPathUpdate();
}

Vector3 PathCreator::GetPoint(int index) const { return transform()->TransformPoint(path_.GetPoint(index)); }

Vector3 PathCreator::GetPointAtDistance(float d, EndOfPathInstruction end) const {
    // d goes to the path unconverted, so it is measured in local units whatever the object's
    // scale.
    return transform()->TransformPoint(path_.GetPointAtDistance(d, end));
}

Vector3 PathCreator::GetPointAtTime(float t, EndOfPathInstruction end) const {
    return transform()->TransformPoint(path_.GetPointAtTime(t, end));
}

Vector3 PathCreator::GetDirectionAtDistance(float d, EndOfPathInstruction end) const {
    return transform()->TransformDirection(path_.GetDirectionAtDistance(d, end));
}

Quaternion PathCreator::GetRotationAtDistance(float d, EndOfPathInstruction end) const {
    return LookRotation(GetDirectionAtDistance(d, end), Vector3(0, 1, 0));
}

float PathCreator::GetClosestDistanceAlongPath(const Vector3& worldPoint) const {
    return path_.GetClosestDistanceAlongPath(transform()->InverseTransformPoint(worldPoint));
}

int PathCreator::AddPathUpdatedListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up and are not reused, so a stale id cannot remove a later listener.
    return nextListener_++;
}

void PathCreator::RemovePathUpdatedListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.first == id; }),
                     listeners_.end());
}

void PathCreator::TriggerPathUpdate() {
    // Iterates over a copy because a listener may add or remove listeners; one removed during the
    // round is still called in it.
    auto calls = listeners_;
    for (auto& [id, f] : calls) f();
}

}  // namespace engine
