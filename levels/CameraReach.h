#pragma once
// Where the play camera can be. The orbit rig and the zoom keep to these numbers, and the
// level checker proves from the same numbers that every tile can be tapped, so the proof
// describes the camera the player really has.

namespace levels {

// Every level is built around this point, and every orbit camera turns about it.
inline constexpr float kOrbitCentreY = 8.0f;

// Tilt of the orbit in degrees (negative: camera below, looking up).
inline constexpr float kCameraTiltMin = -45.0f;
inline constexpr float kCameraTiltMax = 75.0f;

// Distance of the camera from the orbit centre when a level starts; on a screen at least
// twice as tall as it is wide the camera starts further out.
inline constexpr float kCameraDistanceStart = 83.0f;
inline constexpr float kCameraDistanceStartTall = 88.5f;

// Pinch and wheel zoom take a step only while the distance is beyond (zooming in) or short
// of (zooming out) these. The nearest is close enough for the tiles of every level to stand a
// thumb apart on a phone.
inline constexpr float kGestureZoomNearest = 20.0f;
inline constexpr float kGestureZoomFarthest = 90.0f;

// The same for the zoom keys, which reach further both ways.
inline constexpr float kCameraDistanceMin = 13.0f;
inline constexpr float kCameraDistanceMax = 120.0f;

}  // namespace levels
