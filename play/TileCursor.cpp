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
        tile_.Reset();
        return false;
    }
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
        if (next >= 0) here = &tiles[static_cast<size_t>(next)];
    }
    tile_ = here->object;
    at_ = here->screen;
    // Centred on the point that picks the tile, which is the middle a press of the ring taps.
    engine::Vector4 box;
    engine::Vector2 half(8.0f);
    if (engine::ui::ColliderScreenRect(camera, *here->object, box))
        half = glm::max(here->screen - engine::Vector2(box.x, box.y),
                        engine::Vector2(box.x + box.z, box.y + box.w) - here->screen);
    rect_ = engine::Vector4(here->screen - half, half * 2.0f);
    return true;
}

}  // namespace play
