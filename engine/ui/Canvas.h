#pragma once
#include <cstdint>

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
    // Places the canvas for the current screen size.
    void Fit();
    void Awake() override { Fit(); }

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The world calls it every frame: fits every canvas whose screen size, settings or pose
    // changed since it was last fitted.
    static void FitAll();

private:
    struct Fitted {
        int width = -1, height = -1;
        float referenceWidth = 0, referenceHeight = 0;
        ScaleMode scaleMode = ScaleMode::MatchWidth;
        uint64_t pose = ~0ull;  // the transform's world version after the fit
        bool operator==(const Fitted&) const = default;
    };
    Fitted Wanted() const;
    Fitted fitted_;
};

}  // namespace engine::ui
