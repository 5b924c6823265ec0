#include "play/OrbitFit.h"

#include <algorithm>
#include <cmath>

#include "levels/CameraReach.h"
#include "levels/LevelCheck.h"

namespace play {

namespace {
// Headings tried between 0 and 360 degrees; the steps are small beside the margins it is used with.
constexpr int kHeadings = 72;
}  // namespace

ViewTangents TangentsOfRect(const engine::Vector4& rect, engine::Vector2 screen, float verticalFieldOfView) {
    const float t = std::tan(verticalFieldOfView * 0.5f * engine::kDeg2Rad);
    const float halfH = screen.y * 0.5f;
    // Pixels are square, so a pixel across is worth as much as one up.
    auto tangent = [&](float pixels, float middle) { return (pixels - middle) / halfH * t; };
    return {tangent(rect.x, screen.x * 0.5f), tangent(rect.x + rect.z, screen.x * 0.5f), tangent(rect.y, halfH),
            tangent(rect.y + rect.w, halfH)};
}

float FitOrbitDistance(const std::vector<engine::Vector3>& points, const ViewTangents& area) {
    if (points.empty()) return 0.0f;
    // A side that does not reach past the view axis cannot hold the points on its side of it:
    // treat it as reaching only a little way.
    constexpr float kLeast = 1e-3f;
    const float right = std::max(area.right, kLeast), left = std::min(area.left, -kLeast);
    const float top = std::max(area.top, kLeast), bottom = std::min(area.bottom, -kLeast);
    float distance = 0.0f;
    for (int k = 0; k < kHeadings; ++k) {
        const float a = static_cast<float>(k) * (360.0f / static_cast<float>(kHeadings)) * engine::kDeg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        for (const engine::Vector3& p : points) {
            // The point in the camera's frame, the camera at distance d behind the centre: it is
            // seen at depth d + z, and inside when x / depth and y / depth lie within the tangents.
            const float x = c * p.x - s * p.z;
            const float z = s * p.x + c * p.z;
            const float across = x >= 0 ? x / right : x / left;
            const float up = p.y >= 0 ? p.y / top : p.y / bottom;
            distance = std::max(distance, std::max(across, up) - z);
        }
    }
    return distance;
}

engine::Vector3 BoundsCentre(const std::vector<engine::Vector3>& points) {
    if (points.empty()) return engine::Vector3(0.0f);
    engine::Vector3 low = points.front(), high = points.front();
    for (const engine::Vector3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return (low + high) * 0.5f;
}

engine::Quaternion AimRotation(const engine::Vector3& eye, const engine::Vector3& aim, const ViewTangents& area) {
    const engine::Vector3 to = aim - eye;
    if (glm::length(to) < 1e-6f) return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    // Look straight at the point, then turn back by the angles from the view axis to the area's
    // middle, so the point lands there.
    const engine::Vector3 middle((area.left + area.right) * 0.5f, (area.bottom + area.top) * 0.5f, 1.0f);
    return engine::LookRotation(to) * glm::inverse(engine::LookRotation(middle));
}

namespace {
// Whether every point is seen inside the area from distance d at every heading.
bool InsideAtEveryHeading(const std::vector<engine::Vector3>& points, const engine::Vector3& aim,
                          const ViewTangents& area, float d) {
    for (int k = 0; k < kHeadings; ++k) {
        const float a = static_cast<float>(k) * (360.0f / static_cast<float>(kHeadings)) * engine::kDeg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        // The camera's place on its orbit; the points stay put and the camera goes round them.
        const engine::Vector3 eye(-s * d, 0.0f, -c * d);
        const engine::Quaternion back = glm::inverse(AimRotation(eye, aim, area));
        for (const engine::Vector3& p : points) {
            const engine::Vector3 q = back * (p - eye);
            if (q.z <= 1e-3f) return false;
            const float across = q.x / q.z, up = q.y / q.z;
            if (across < area.left || across > area.right || up < area.bottom || up > area.top) return false;
        }
    }
    return true;
}
}  // namespace

float FitAimedOrbitDistance(const std::vector<engine::Vector3>& points, const engine::Vector3& aim,
                            const ViewTangents& area) {
    if (points.empty()) return 0.0f;
    // Far enough that any shape of the tables shrinks to the area's middle; bisect down from there.
    float inside = 1000.0f, outside = 0.0f;
    if (!InsideAtEveryHeading(points, aim, area, inside)) return inside;
    while (inside - outside > 0.01f) {
        const float mid = (inside + outside) * 0.5f;
        (InsideAtEveryHeading(points, aim, area, mid) ? inside : outside) = mid;
    }
    return inside;
}

std::vector<engine::Vector3> LevelTileCorners(std::string_view level) {
    std::vector<engine::Vector3> corners;
    const engine::Vector3 centre(0.0f, levels::kOrbitCentreY, 0.0f);
    const float h = levels::kTileEdge * 0.5f;
    for (const levels::TileBox& box : levels::LevelTileBoxes(level))
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local((i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h);
            corners.push_back(box.Centre + box.Axes * local - centre);
        }
    return corners;
}

}  // namespace play
