#pragma once
#include "engine/Math.h"

namespace engine::ui {

class Button;

// Turns the frame's primary press and release into button clicks.
class EventSystem {
public:
    static void Process();
    // The button under a screen point, topmost first; null if none.
    static Button* ButtonAt(Vector2 screenPoint);
    static void Reset();
};

}  // namespace engine::ui
