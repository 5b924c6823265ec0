/*
 * Turns cubic Bezier controls into a polyline of nearly even spacing and answers queries from that
 * polyline, not from the curve. The constructor trims the controls and calls Sample, which fills
 * parallel arrays of points, distances, times and tangents. Queries by distance divide by the
 * length and go through Locate, which applies the end-of-path rule and gives a sample index and a
 * fraction to interpolate with.
 */
#include "engine/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

BezierPath::BezierPath(std::vector<Vector3> controlPoints, bool closed, float spacing)
    : controls_(std::move(controlPoints)), closed_(closed) {
    if (controls_.empty()) controls_.push_back(Vector3(0.0f));
    // Drop a trailing partial segment rather than read past the control points.
    size_t usable = (controls_.size() - 1) / 3 * 3 + 1;
    // A closed path ends with the two handles of the segment back to the first point: with 6
    // controls, usable goes from 4 to 6.
    if (closed_ && controls_.size() >= usable + 2) usable += 2;
    controls_.resize(usable);
    // Without those two handles there is no closing segment: 7 controls marked closed become two
    // open segments.
    if (closed_ && (controls_.size() - 1) % 3 != 2) closed_ = false;
    // The lower bound matters: with zero spacing the resampling loop in Sample would not advance.
    Sample(spacing > 0.001f ? spacing : 0.001f);
}

BezierPath BezierPath::Through(const std::vector<Vector3>& anchors, bool closed, float spacing) {
    std::vector<Vector3> c;
    size_t n = anchors.size();
    if (n < 2) return BezierPath(anchors.empty() ? std::vector<Vector3>{Vector3(0.0f)} : anchors, false, spacing);
    auto anchor = [&](long i) {
        if (closed)
            return anchors[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                               static_cast<long>(n))];
        // On an open path a missing neighbour is replaced by the end anchor itself.
        return anchors[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        long i = static_cast<long>(s);
        Vector3 p0 = anchor(i), p1 = anchor(i + 1);
        // Catmull-Rom tangents turned into Bezier handles.
        Vector3 t0 = (anchor(i + 1) - anchor(i - 1)) / 6.0f;
        // A Catmull-Rom tangent is half the difference between the neighbours and a Bezier handle
        // a third of the tangent, hence the sixth.
        Vector3 t1 = (anchor(i + 2) - anchor(i)) / 6.0f;
        if (c.empty()) c.push_back(p0);
        c.push_back(p0 + t0);
        c.push_back(p1 - t1);
        // The closing segment ends at the first control, which is not stored twice: 4 closed
        // anchors give 12 controls.
        if (!(closed && s + 1 == segments)) c.push_back(p1);
    }
    return BezierPath(std::move(c), closed, spacing);
}

int BezierPath::NumSegments() const {
    int open = static_cast<int>((controls_.size() - 1) / 3);
    return closed_ ? open + 1 : open;
}

Vector3 BezierPath::EvaluateSegment(int segment, float t) const {
    size_t n = controls_.size();
    // The wrap serves the closing segment: with 12 controls its end, index 12, reads control 0.
    auto at = [&](size_t i) { return controls_[i % n]; };
    size_t b = static_cast<size_t>(segment) * 3;
    Vector3 p0 = at(b), p1 = at(b + 1), p2 = at(b + 2), p3 = at(b + 3);
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

void BezierPath::Sample(float spacing) {
    points_.clear();
    points_.push_back(controls_[0]);
    // Fine steps per segment, then resample evenly by distance.
    std::vector<Vector3> fine{controls_[0]};
    for (int s = 0; s < NumSegments(); ++s)
        for (int k = 1; k <= 64; ++k) fine.push_back(EvaluateSegment(s, static_cast<float>(k) / 64.0f));
    // Length since the last sample, kept across fine steps. With spacing 1 and steps of 0.4, the
    // third step places a sample after 0.2 and carries 0.2 on.
    float carried = 0;
    for (size_t i = 1; i < fine.size(); ++i) {
        Vector3 a = fine[i - 1], b = fine[i];
        float seg = glm::length(b - a);
        while (carried + seg >= spacing && seg > 0) {
            float need = spacing - carried;
            a = a + (b - a) * (need / seg);
            points_.push_back(a);
            seg = glm::length(b - a);
            carried = 0;
        }
        carried += seg;
    }
    // Keeps the exact end of the path, so the last gap may be shorter than the spacing.
    if (glm::length(points_.back() - fine.back()) > 1e-5f) points_.push_back(fine.back());
    if (points_.size() < 2) points_.push_back(points_[0]);

    cumulative_.assign(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(points_[i] - points_[i - 1]);
    length_ = cumulative_.back();
    times_.resize(points_.size());
    // Times are fractions of the length, from 0 to 1, so equal time steps cover equal distances
    // along the polyline.
    for (size_t i = 0; i < points_.size(); ++i) times_[i] = length_ > 0 ? cumulative_[i] / length_ : 0.0f;
    tangents_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector3 d = points_[std::min(i + 1, points_.size() - 1)] - points_[i > 0 ? i - 1 : 0];
        tangents_[i] = glm::length(d) > 0 ? glm::normalize(d) : Vector3(0, 0, 1);
    }
}

Vector3 BezierPath::GetPoint(int index) const {
    return points_[static_cast<size_t>(std::clamp(index, 0, NumPoints() - 1))];
}

float BezierPath::GetTime(int index) const {
    return times_[static_cast<size_t>(std::clamp(index, 0, NumPoints() - 1))];
}

void BezierPath::Locate(float t, EndOfPathInstruction end, int& index, float& fraction) const {
    switch (end) {
        // 1.25 becomes 0.25 and -0.25 becomes 0.75; exactly 1 is the start again.
        case EndOfPathInstruction::Loop: t = t - std::floor(t); break;
        case EndOfPathInstruction::Reverse: {
            // Folds time into a there-and-back cycle of 2: 1.25 becomes 0.75.
            float m = std::fmod(std::fabs(t), 2.0f);
            t = m > 1.0f ? 2.0f - m : m;
            break;
        }
        case EndOfPathInstruction::Stop: t = std::clamp(t, 0.0f, 1.0f); break;
    }
    // Finds the first sample later than t. For times 0, 0.5, 1 and t 0.75, the index is 1 and the
    // fraction 0.5; at t 1 there is none, and the last index is returned.
    auto it = std::upper_bound(times_.begin(), times_.end(), t);
    int hi = static_cast<int>(it - times_.begin());
    if (hi >= NumPoints()) {
        index = NumPoints() - 1;
        fraction = 0;
        return;
    }
    index = std::max(0, hi - 1);
    float t0 = times_[static_cast<size_t>(index)], t1 = times_[static_cast<size_t>(hi)];
    fraction = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0f;
}

Vector3 BezierPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
    int i;
    float f;
    Locate(t, end, i, f);
    if (i + 1 >= NumPoints()) return points_.back();
    return points_[static_cast<size_t>(i)] +
           (points_[static_cast<size_t>(i) + 1] - points_[static_cast<size_t>(i)]) * f;
}

Vector3 BezierPath::GetPointAtDistance(float d, EndOfPathInstruction end) const {
    return GetPointAtTime(length_ > 0 ? d / length_ : 0.0f, end);
}

Vector3 BezierPath::GetDirectionAtDistance(float d, EndOfPathInstruction end) const {
    int i;
    float f;
    Locate(length_ > 0 ? d / length_ : 0.0f, end, i, f);
    if (i + 1 >= NumPoints()) return tangents_.back();
    Vector3 v = glm::mix(tangents_[static_cast<size_t>(i)], tangents_[static_cast<size_t>(i) + 1], f);
    // Opposite tangents can cancel out in the blend, and a zero vector cannot be normalized.
    return glm::length(v) > 0 ? glm::normalize(v) : tangents_[static_cast<size_t>(i)];
}

Quaternion BezierPath::GetRotationAtDistance(float d, EndOfPathInstruction end) const {
    return LookRotation(GetDirectionAtDistance(d, end), Vector3(0, 1, 0));
}

float BezierPath::GetClosestDistanceAlongPath(const Vector3& p) const {
    float best = 1e30f, bestD = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vector3 a = points_[i], b = points_[i + 1];
        Vector3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // Projects p onto the piece and clamps to its ends; a piece of zero length counts as its
        // first point.
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float dist = glm::length(p - (a + ab * t));
        if (dist < best) {
            best = dist;
            bestD = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
        }
    }
    return bestD;
}

}  // namespace engine
