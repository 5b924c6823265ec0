#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {

class Canvas;

// Keeps an interface element at a point of the screen whatever the screen's shape: `anchor` is
// that point as a fraction of the screen ((0, 0) bottom-left, (1, 1) top-right) and `offset` the
// element's distance from it in canvas units. Optionally the element's width or height follows
// the screen's, less a margin.
//
// With `followParent` the element is placed in its parent's frame, taken to cover the screen
// centred on the canvas, so a move of the parent as a whole carries the element along; without
// it the element stays on the screen point wherever its parent is.
//
// The element is placed at creation and again whenever the screen's size in canvas units or the
// settings change; an element that does not follow its parent is also put back when its parent
// carried it away. Between those, other code may move it.
class ScreenAnchor : public Behaviour {
public:
    Vector2 anchor{0.5f, 0.5f};
    Vector2 offset{0.0f, 0.0f};
    bool followParent = true;
    bool stretchWidth = false;
    bool stretchHeight = false;
    Vector2 stretchMargin{0.0f, 0.0f};

    void Awake() override { Apply(); }
    void Update() override;
    // Places the element now.
    void Apply();

private:
    // The canvas above the element, looked up again only after objects or components changed.
    const Canvas* FindCanvas();

    struct Placement {
        Vector2 units{-1.0f, -1.0f};
        Vector2 anchor, offset, stretchMargin;
        bool followParent = true, stretchWidth = false, stretchHeight = false;
        bool operator==(const Placement&) const = default;
    };
    Placement Wanted(Vector2 units) const;
    Placement placed_;
    Vector2 placedAt_{0.0f, 0.0f};
    Ref<Canvas> canvas_;
    uint64_t canvasFoundAt_ = ~0ull;
};

}  // namespace engine::ui
