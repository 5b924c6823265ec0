#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

namespace {

// Around the quads' corners; invalid (x0 > x1) for none.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -std::numeric_limits<float>::max(), y1 = x1;
    bool whole = false;  // a corner was not a number

    void Add(const DrawList& list, uint32_t firstQuad, uint32_t quads) {
        for (size_t v = size_t{firstQuad} * 4; v < (size_t{firstQuad} + quads) * 4; ++v) {
            const Vector3& p = list.vertices[v].position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) whole = true;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
};

bool SameQuads(const DrawList& a, uint32_t firstA, const DrawList& b, uint32_t firstB, uint32_t quads) {
    return std::equal(a.vertices.begin() + size_t{firstA} * 4, a.vertices.begin() + (size_t{firstA} + quads) * 4,
                      b.vertices.begin() + size_t{firstB} * 4);
}

bool Paired(const QuadRun& a, const QuadRun& b) { return a.texture == b.texture && a.additive == b.additive; }

bool HasQuads(const DrawList& list, const QuadRun& run) {
    return (size_t{run.firstQuad} + run.quadCount) * 4 <= list.vertices.size();
}

}  // namespace

PixelRect ChangedArea(const DrawList& before, const DrawList& after) {
    const PixelRect whole{0, 0, after.width, after.height};
    if (before.width != after.width || before.height != after.height || before.meshes != after.meshes ||
        before.passes != after.passes || before.draws != after.draws || before.blended != after.blended ||
        before.runs.size() != after.runs.size() || before.firstInterfaceRun != after.firstInterfaceRun ||
        before.interfaceRunCount != after.interfaceRunCount)
        return whole;
    const uint32_t interface = after.firstInterfaceRun, interfaceEnd = interface + after.interfaceRunCount;
    Box box;
    for (uint32_t r = 0; r < after.runs.size(); ++r) {
        const QuadRun &a = before.runs[r], &b = after.runs[r];
        if (!Paired(a, b) || !HasQuads(before, a) || !HasQuads(after, b)) return whole;
        const bool inInterface = r >= interface && r < interfaceEnd;
        if (a.quadCount != b.quadCount) {
            if (!inInterface) return whole;
            // Runs are drawn in order and a run's quads in order: what differs lies within the
            // old and the new quads of this run.
            box.Add(before, a.firstQuad, a.quadCount);
            box.Add(after, b.firstQuad, b.quadCount);
            continue;
        }
        if (SameQuads(before, a.firstQuad, after, b.firstQuad, b.quadCount)) continue;
        // Of the world's quads the screen place is not at hand.
        if (!inInterface) return whole;
        for (uint32_t q = 0; q < b.quadCount; ++q) {
            if (SameQuads(before, a.firstQuad + q, after, b.firstQuad + q, 1)) continue;
            box.Add(before, a.firstQuad + q, 1);
            box.Add(after, b.firstQuad + q, 1);
        }
    }
    if (box.whole) return whole;
    if (box.x0 > box.x1) return {};
    // The interface is drawn in screen pixels: a pixel more on each side holds every sample its
    // edges touch.
    auto pixel = [](float v, float limit) { return static_cast<int>(std::clamp(v, -1.0f, limit + 1.0f)); };
    PixelRect changed{std::max(0, pixel(std::floor(box.x0), static_cast<float>(after.width)) - 1),
                      std::max(0, pixel(std::floor(box.y0), static_cast<float>(after.height)) - 1),
                      std::min(after.width, pixel(std::ceil(box.x1), static_cast<float>(after.width)) + 1),
                      std::min(after.height, pixel(std::ceil(box.y1), static_cast<float>(after.height)) + 1)};
    if (changed.empty()) return {};
    return changed;
}

}  // namespace engine::render
