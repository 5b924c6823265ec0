/*
 * Finds the board tiles that a tap can reach and measures the spacing between them on the screen.
 * FindTappableTiles filters the world's objects down to tiles whose collider centre is visible and
 * first in line for the picking ray. The other functions work from that list without casting
 * again, so it should come from the current camera view. It holds plain pointers, so its tiles
 * must outlive its use.
 */
#include "play/TappableTiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "levels/LevelCheck.h"

namespace play {

namespace {

// The depth test is needed because a point behind the camera can still project to x and y within
// the screen.
bool OnScreen(const engine::Vector3& p) {
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
}

// Squared screen distance from tile i to its nearest other tile.
float NearestSquared(const std::vector<TappableTile>& tiles, size_t i) {
    // Stays infinite when there is no other tile, so callers handle a lone tile before asking.
    float best = std::numeric_limits<float>::infinity();
    for (size_t j = 0; j < tiles.size(); ++j) {
        if (j == i) continue;
        const engine::Vector2 d = tiles[j].screen - tiles[i].screen;
        best = std::min(best, glm::dot(d, d));
    }
    return best;
}

}  // namespace

bool IsTileName(const std::string& name) { return name.rfind("Cell:", 0) == 0; }

std::vector<TappableTile> FindTappableTiles(const engine::Camera& camera, float rayLength) {
    std::vector<TappableTile> found;
    for (auto& o : engine::World::Current().objects()) {
        // The state and name tests come first, so the ray is cast only for real candidates.
        if (o->destroyPending() || !o->activeInHierarchy() || !IsTileName(o->name())) continue;
        auto* collider = o->GetComponent<engine::Collider>();
        if (!collider || !collider->Hittable()) continue;
        const engine::Vector3 p = camera.WorldToScreenPoint(collider->WorldCenter());
        const engine::Vector2 screen(p.x, p.y);
        if (!OnScreen(p) || engine::ui::EventSystem::ButtonAt(screen)) continue;
        engine::RaycastHit hit;
        // The hit must belong to this very object; a collider on any other object in front, tile
        // or not, rules the tile out.
        if (!engine::Physics::Raycast(camera.ScreenPointToRay(p), hit, rayLength) || !hit.collider ||
            hit.collider->gameObject() != o.get())
            continue;
        found.push_back({o.get(), screen});
    }
    return found;
}

engine::GameObject* NearMissTile(const engine::Camera& camera, const std::vector<TappableTile>& tiles,
                                 engine::Vector2 at) {
    size_t nearest = tiles.size();
    float nearestSquared = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const engine::Vector2 d = tiles[i].screen - at;
        if (glm::dot(d, d) < nearestSquared) nearestSquared = glm::dot(d, d), nearest = i;
    }
    if (nearest == tiles.size()) return nullptr;
    float reachSquared = 0.0f;
    if (tiles.size() > 1) {
        // A quarter of the squared distance is the square of half of it: with the neighbour 80
        // pixels away, 6400 * 0.25 = 1600, so the tap must be closer than 40 pixels.
        reachSquared = NearestSquared(tiles, nearest) * 0.25f;
    } else if (auto* collider = tiles[nearest].object->GetComponent<engine::Collider>()) {
        const engine::Vector3 centre = collider->WorldCenter();
        // Projecting a point one tile edge to the camera's right gives the tile's size in pixels
        // at its own depth. Without a collider the reach stays 0 and no tap is taken.
        const engine::Vector3 side = centre + camera.transform()->right() * levels::kTileEdge;
        const engine::Vector3 a = camera.WorldToScreenPoint(centre), b = camera.WorldToScreenPoint(side);
        reachSquared = glm::dot(engine::Vector2(b - a), engine::Vector2(b - a));
    }
    return nearestSquared < reachSquared ? tiles[nearest].object : nullptr;
}

float MedianNeighbourDistance(const std::vector<TappableTile>& tiles) {
    if (tiles.size() < 2) return 0.0f;
    std::vector<float> nearest;
    nearest.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) nearest.push_back(std::sqrt(NearestSquared(tiles, i)));
    // For an even count this is the upper of the two middle values: 10, 20, 30 and 40 give 30.
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    return *middle;
}

}  // namespace play
