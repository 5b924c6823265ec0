#pragma once
// Layout helpers shared by the scene builders: interface elements held at screen edges, and the
// screen points they are held to.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/ScreenAnchor.h"

namespace resources::layout {

inline const engine::Vector2 kTop{0.5f, 1.0f};
inline const engine::Vector2 kBottom{0.5f, 0.0f};
inline const engine::Vector2 kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTopLeft{0.0f, 1.0f};

// Holds `o` at `offset` canvas units from the screen point `anchor` (see ui::ScreenAnchor) and
// places it there at once, so code that runs at creation finds it in place.
inline engine::ui::ScreenAnchor* Anchor(engine::GameObject* o, engine::Vector2 anchor, engine::Vector2 offset,
                                        bool followParent = true) {
    auto* a = o->AddComponent<engine::ui::ScreenAnchor>();
    a->anchor = anchor;
    a->offset = offset;
    a->followParent = followParent;
    a->Apply();
    return a;
}

// Makes `o` cover the whole screen, less a margin, whatever its shape.
inline engine::ui::ScreenAnchor* Cover(engine::GameObject* o, engine::Vector2 margin = {0.0f, 0.0f}) {
    auto* a = Anchor(o, kCentre, {0.0f, 0.0f});
    a->stretchWidth = a->stretchHeight = true;
    a->stretchMargin = margin;
    a->Apply();
    return a;
}

}  // namespace resources::layout
