#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::ui {

// The root of an interface drawn over the screen. Interface objects under it are placed in
// screen pixels (from the bottom-left corner): the canvas sits at the screen centre, scaled so
// that its reference width fills the screen width.
class Canvas : public Behaviour {
public:
    float referenceWidth = 1080.0f;
    int sortingOrder = 0;  // canvases draw in increasing order, over the world

    float scaleFactor() const;
    // Places the canvas for the current screen size; the world calls it every frame.
    void Fit();
    void Awake() override { Fit(); }

    static void FitAll();
};

}  // namespace engine::ui
