/*
 * Maps canvas units to screen pixels and keeps each canvas centred at that scale. FitAll compares
 * the current screen, settings and pose with the snapshot from the last fit, and calls Fit only on
 * a difference.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
    const float byWidth = static_cast<float>(Screen::width()) / referenceWidth;
    if (scaleMode == ScaleMode::MatchWidth || referenceHeight <= 0.0f) return byWidth;
    // A 1920x1080 window with a 1080x1920 reference gives min(1.78, 0.5625) = 0.5625, so the full
    // reference height stays on screen.
    return std::min(byWidth, static_cast<float>(Screen::height()) / referenceHeight);
}

Vector2 Canvas::screenSizeUnits() const {
    const float s = scaleFactor();
    return Vector2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
}

namespace {
// Kept by the canvases themselves, so fitting them does not search every object each frame.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() { std::erase(AllCanvases(), this); }

Canvas::Fitted Canvas::Wanted() const {
    return {Screen::width(), Screen::height(), referenceWidth, referenceHeight, scaleMode, transform()->worldVersion()};
}

void Canvas::Fit() {
    Transform* t = transform();
    Vector3 pos(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f);
    float s = scaleFactor();
    // Each value is written only when it differs, so a canvas already in place is left untouched.
    if (t->position() != pos) t->SetPosition(pos);
    if (t->localScale() != Vector3(s, s, 1.0f)) t->SetLocalScale(Vector3(s, s, 1.0f));
    if (t->rotation() != Quaternion(1, 0, 0, 0)) t->SetRotation(Quaternion(1, 0, 0, 0));
    // Taken after the writes above, so it holds the pose version they produced; an earlier
    // snapshot would make the next FitAll fit again.
    fitted_ = Wanted();
}

void Canvas::FitAll() {
    for (Canvas* c : AllCanvases())
        if (c->gameObject() && !(c->Wanted() == c->fitted_)) c->Fit();
}

}  // namespace engine::ui
