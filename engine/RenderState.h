#pragma once
#include <cstdint>

namespace engine {

// A counter that grows whenever anything visible changes (a transform, material, text, particle,
// object shown or hidden). The window draws a frame only when it moved, so an idle board costs
// next to nothing.
class RenderState {
public:
    static void MarkChanged() { ++counter_; }
    static uint64_t Counter() { return counter_; }

private:
    static inline uint64_t counter_ = 0;
};

}  // namespace engine
