#pragma once
#include <cstdint>

#include "engine/render/DrawList.h"

namespace engine::render {

// A rectangle of screen pixels from the bottom-left: x0, y0 the first column and row in it, x1,
// y1 the first past it.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * int64_t{y1 - y0}; }
    bool operator==(const PixelRect&) const = default;
};

// Where the picture of `after` may differ from that of `before`. When only quads of the interface
// changed, the rectangle around their old and new places (and a pixel more, for the edges'
// samples); otherwise (another size, pass, mesh draw, world quad, or interface runs that no
// longer pair up) the whole screen. Empty when both show the same.
PixelRect ChangedArea(const DrawList& before, const DrawList& after);

}  // namespace engine::render
