#pragma once
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace play {

// The keys' cursor on the board: it rests on a tile a tap could pick, moves to the nearest such
// tile in an arrow's direction on the screen, and keeps to tappable tiles as the shape turns or
// loses tiles. It is shown (by the focus ring) from the first key that uses it.
class TileCursor {
public:
    // Follows the board as the camera shows it now, then moves one step in `step` (a screen
    // direction; zero for none). False when no tile can be tapped.
    bool Update(const engine::Camera& camera, float rayLength, engine::Vector2 step);

    engine::GameObject* tile() const { return tile_.Get(); }

    // The arrows that take the cursor from tile `from` to tile `to`, fewest first, as it steps
    // between the tiles on the screen as it is; empty when no way leads there (or from == to).
    static std::vector<engine::KeyCode> ArrowPath(const engine::Camera& camera, float rayLength,
                                                  const engine::GameObject* from, const engine::GameObject* to);
    // The tile's box on the screen (x, y of the bottom-left corner, width, height in pixels).
    engine::Vector4 rect() const { return rect_; }

private:
    engine::Ref<engine::GameObject> tile_;
    engine::Vector2 at_{-1.0f};  // the tile's middle on the screen when last seen
    engine::Vector4 rect_{0.0f};
};

}  // namespace play
