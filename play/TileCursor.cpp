/*
 * Moves a key-driven cursor over the tiles that can be tapped at the moment. Each Update lists the
 * tiles afresh, finds the remembered one or the nearest replacement, applies at most one arrow
 * step, and stores the tile, its screen point and its box for the accessors. ArrowPath searches
 * over the same stepping rule, FocusNavigator::Nearest, so its path holds for Update as long as
 * the view and the tiles stay as they were.
 */
#include "play/TileCursor.h"

#include <limits>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusTarget.h"
#include "play/TappableTiles.h"

namespace play {

bool TileCursor::Update(const engine::Camera& camera, float rayLength, engine::Vector2 step) {
    const std::vector<TappableTile> tiles = FindTappableTiles(camera, rayLength);
    if (tiles.empty()) {
        // at_ is kept, so when tiles become tappable again the cursor resumes near its last place.
        tile_.Reset();
        return false;
    }
    // Points into tiles, which must not be changed while here is in use.
    const TappableTile* here = nullptr;
    for (const TappableTile& t : tiles)
        if (t.object == tile_.Get()) here = &t;
    if (!here) {
        // Gone, hidden behind others or turned away: the nearest tile to where it was (at first,
        // to the middle of the screen).
        const engine::Vector2 from = at_.x < 0 ? engine::Vector2(static_cast<float>(engine::Screen::width()),
                                                                 static_cast<float>(engine::Screen::height())) *
                                                     0.5f
                                               : at_;
        // The list is not empty at this point, so the search leaves here set for the code below.
        float best = std::numeric_limits<float>::max();
        for (const TappableTile& t : tiles) {
            const engine::Vector2 d = t.screen - from;
            if (glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                here = &t;
            }
        }
    }
    if (step != engine::Vector2(0.0f)) {
        std::vector<engine::Vector4> points;
        for (const TappableTile& t : tiles) points.emplace_back(t.screen.x, t.screen.y, 0.0f, 0.0f);
        const int next = engine::ui::FocusNavigator::Nearest(points, engine::Vector4(here->screen, 0.0f, 0.0f), step);
        // With no tile in that direction the index is negative and the cursor stays where it is.
        if (next >= 0) here = &tiles[static_cast<size_t>(next)];
    }
    tile_ = here->object;
    at_ = here->screen;
    // Centred on the point that picks the tile, which is the middle a press of the ring taps.
    engine::Vector4 box;
    // Used when the collider gives no screen box: a square of 16 pixels around the point.
    engine::Vector2 half(8.0f);
    // Takes the larger reach on each axis, so the centred box still covers the whole tile: a
    // centre at 100 in a box from 90 to 115 gives a half width of 15, from 85 to 115.
    if (engine::ui::ColliderScreenRect(camera, *here->object, box))
        half = glm::max(here->screen - engine::Vector2(box.x, box.y),
                        engine::Vector2(box.x + box.z, box.y + box.w) - here->screen);
    rect_ = engine::Vector4(here->screen - half, half * 2.0f);
    return true;
}

std::vector<engine::KeyCode> TileCursor::ArrowPath(const engine::Camera& camera, float rayLength,
                                                   const engine::GameObject* from, const engine::GameObject* to) {
    using engine::KeyCode;
    static const std::pair<KeyCode, engine::Vector2> kArrows[] = {{KeyCode::UpArrow, {0, 1}},
                                                                  {KeyCode::DownArrow, {0, -1}},
                                                                  {KeyCode::LeftArrow, {-1, 0}},
                                                                  {KeyCode::RightArrow, {1, 0}}};
    const std::vector<TappableTile> tiles = FindTappableTiles(camera, rayLength);
    std::vector<engine::Vector4> points;
    // The list's size stands for "not found", since no index can equal it.
    size_t start = tiles.size(), goal = tiles.size();
    for (size_t i = 0; i < tiles.size(); ++i) {
        points.emplace_back(tiles[i].screen, 0.0f, 0.0f);
        if (tiles[i].object == from) start = i;
        if (tiles[i].object == to) goal = i;
    }
    if (start == tiles.size() || goal == tiles.size()) return {};
    // Breadth first over the steps the arrows make from each tile.
    constexpr size_t kNone = static_cast<size_t>(-1);
    // For each tile, the tile it was reached from and the key that led there; kNone marks it
    // unvisited. The start is its own predecessor so that no step enters it again.
    std::vector<std::pair<size_t, KeyCode>> came(tiles.size(), {kNone, KeyCode::None});
    came[start] = {start, KeyCode::None};
    std::vector<size_t> queue{start};
    // Tiles are queued in order of steps from the start, so the first way to reach the goal is a
    // shortest one and the search can stop there.
    for (size_t q = 0; q < queue.size() && came[goal].first == kNone; ++q)
        for (const auto& [key, dir] : kArrows) {
            const int next = engine::ui::FocusNavigator::Nearest(points, points[queue[q]], dir);
            if (next < 0 || came[static_cast<size_t>(next)].first != kNone) continue;
            came[static_cast<size_t>(next)] = {queue[q], key};
            queue.push_back(static_cast<size_t>(next));
        }
    std::vector<KeyCode> path;
    if (came[goal].first == kNone) return path;
    // Walks back from the goal, putting each key in front so the path reads from the start. When
    // both tiles are the same, the loop adds nothing.
    for (size_t at = goal; at != start; at = came[at].first) path.insert(path.begin(), came[at].second);
    return path;
}

}  // namespace play
