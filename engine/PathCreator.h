#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/BezierPath.h"
#include "engine/Component.h"

namespace engine {

// Puts a Bezier path on an object: the path's points are in the object's local space, the
// queries answer in world space. Listeners hear when the path is edited.
class PathCreator : public Component {
public:
    void SetPath(BezierPath path);
    const BezierPath& path() const { return path_; }

    float length() const { return path_.length(); }
    int NumPoints() const { return path_.NumPoints(); }
    float GetTime(int index) const { return path_.GetTime(index); }
    Vector3 GetPoint(int index) const;
    Vector3 GetPointAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetDirectionAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Quaternion GetRotationAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    float GetClosestDistanceAlongPath(const Vector3& worldPoint) const;

    // The edited event.
    int AddPathUpdatedListener(std::function<void()> listener);
    void RemovePathUpdatedListener(int id);
    void TriggerPathUpdate();

private:
    BezierPath path_{{Vector3(0.0f)}};
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
