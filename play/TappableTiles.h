#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace play {

// The tiles on the board that a tap can reach, as the screen shows them: a tile counts when its
// middle is on the screen, not under an interface button, and the picking ray through that
// point hits it first.
struct TappableTile {
    engine::GameObject* object = nullptr;
    engine::Vector2 screen{0.0f};  // pixels from the bottom-left corner
};

bool IsTileName(const std::string& name);

std::vector<TappableTile> FindTappableTiles(const engine::Camera& camera, float rayLength);

// The tile a tap at `at` was meant for when its ray hit no tile: the nearest tappable tile, if
// `at` lies closer to its middle than half the way to that tile's nearest tappable neighbour,
// so a near miss still picks and a tap between two tiles never takes the wrong one. A lone tile
// takes taps within its own size on the screen. Null when no tile is that close.
engine::GameObject* NearMissTile(const engine::Camera& camera, const std::vector<TappableTile>& tiles,
                                 engine::Vector2 at);

// For each tile the distance to its nearest neighbour on the screen; their median, in pixels
// (0 for fewer than two tiles).
float MedianNeighbourDistance(const std::vector<TappableTile>& tiles);

}  // namespace play
