#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace play {

// How far the orbit camera must stand back for a shape to fill a part of the screen. The
// camera looks at the orbit centre along its level view axis; the part of the screen is given by
// the tangents of the angles from that axis to its four edges (left and bottom negative).
struct ViewTangents {
    float left = -1.0f, right = 1.0f, bottom = -1.0f, top = 1.0f;
};

// The tangents of a screen rectangle (pixels from the bottom-left corner: x, y, width, height)
// seen through a camera of the given vertical field of view on a screen of the given size.
ViewTangents TangentsOfRect(const engine::Vector4& rect, engine::Vector2 screen, float verticalFieldOfView);

// The least distance from the orbit centre at which every point (given relative to the centre)
// lies inside the tangents, with the shape turned to any heading about the vertical axis, so the
// shape stays inside while the player turns it. 0 for no points.
float FitOrbitDistance(const std::vector<engine::Vector3>& points, const ViewTangents& area);

// The middle of the box that holds the points; the origin for no points.
engine::Vector3 BoundsCentre(const std::vector<engine::Vector3>& points);

// The rotation of a camera at `eye` that shows `aim` in the middle of the tangents rather than on
// its view axis, level with the ground (no roll).
engine::Quaternion AimRotation(const engine::Vector3& eye, const engine::Vector3& aim, const ViewTangents& area);

// FitOrbitDistance for a camera that keeps orbiting the centre but is turned by AimRotation to
// show `aim` (relative to the centre, as the points are) in the middle of the area: the least
// distance at which every point lies inside at every heading.
float FitAimedOrbitDistance(const std::vector<engine::Vector3>& points, const engine::Vector3& aim,
                            const ViewTangents& area);

// The corners of every tile of a level string, relative to the orbit centre.
std::vector<engine::Vector3> LevelTileCorners(std::string_view level);

}  // namespace play
