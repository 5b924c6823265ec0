#pragma once
#include "engine/Math.h"

namespace engine::ui {

// The ring drawn around the button that has the keyboard focus: a bright band with a dark edge
// on either side, so it shows on light and dark buttons alike. It lives on a canvas of its own
// above every other, kept across scene loads.
class FocusRing {
public:
    static constexpr int kSortingOrder = 32000;
    static constexpr const char* kName = "FocusRing";

    // Around `rect` (screen pixels: x, y of the bottom-left corner, width, height); hidden when
    // null.
    static void Place(const Vector4* rect);
};

}  // namespace engine::ui
