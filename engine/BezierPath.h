#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class EndOfPathInstruction { Loop, Reverse, Stop };

// A smooth path of cubic Bezier segments, sampled into evenly spaced vertices for the queries.
// Points are in the local space of the object that holds the path.
class BezierPath {
public:
    // Control points: anchor, handle, handle, anchor, handle, handle, anchor ...
    // (3k + 1 points for k segments; a closed path adds two handles that lead back to the start).
    BezierPath(std::vector<Vector3> controlPoints, bool closed = false, float spacing = 0.1f);
    // A path through the anchors with automatic smooth handles.
    static BezierPath Through(const std::vector<Vector3>& anchors, bool closed = false, float spacing = 0.1f);

    int NumSegments() const;
    const std::vector<Vector3>& controlPoints() const { return controls_; }
    Vector3 EvaluateSegment(int segment, float t) const;

    // The sampled form.
    float length() const { return length_; }
    int NumPoints() const { return static_cast<int>(points_.size()); }
    Vector3 GetPoint(int index) const;
    // Path-time of each vertex: its distance along the path over the length, 0..1.
    float GetTime(int index) const;
    const std::vector<float>& times() const { return times_; }

    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Forward along the path, up as close to the world's up as the path allows.
    Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    float GetClosestDistanceAlongPath(const Vector3& point) const;

private:
    void Sample(float spacing);
    // Index of the vertex at or before path-time t and the fraction to the next one.
    void Locate(float t, EndOfPathInstruction end, int& index, float& fraction) const;

    std::vector<Vector3> controls_;
    bool closed_;
    std::vector<Vector3> points_;
    std::vector<Vector3> tangents_;
    std::vector<float> cumulative_;
    std::vector<float> times_;
    float length_ = 0;
};

}  // namespace engine
