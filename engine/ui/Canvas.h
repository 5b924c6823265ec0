#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::ui {

// The root of an interface drawn over the screen. Interface objects under it are placed in
// screen pixels (from the bottom-left corner): the canvas sits at the screen centre, scaled so
// that its reference width fills the screen width.
//
// With ScaleMode::FitScreen the scale is the smaller of width / referenceWidth and
// height / referenceHeight, so a layout made for a portrait phone also fits a landscape window
// instead of growing past its top and bottom edges.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { MatchWidth, FitScreen };

    float referenceWidth = 1080.0f;
    float referenceHeight = 1920.0f;  // used by FitScreen only
    ScaleMode scaleMode = ScaleMode::MatchWidth;
    int sortingOrder = 0;  // canvases draw in increasing order, over the world

    float scaleFactor() const;
    // The screen's width and height in canvas units.
    Vector2 screenSizeUnits() const;
    // Places the canvas for the current screen size; the world calls it every frame.
    void Fit();
    void Awake() override { Fit(); }

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Every canvas, in the order made: the world fits them each frame.
    static void FitAll();
};

}  // namespace engine::ui
