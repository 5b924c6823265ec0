/*
 * Keeps a list of every live button and turns the primary pointer's press and release into clicks.
 * Process remembers the button under a press, and a release clicks it only if it is still the
 * topmost one there. Click then sends the bound messages first and calls the listeners after them.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ControlNames.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RenderState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Button*>& Registry() {
    static std::vector<Button*> all;
    return all;
}
Ref<Button>& Pressed() {
    static Ref<Button> pressed;
    return pressed;
}
}  // namespace

Button::Button() { Registry().push_back(this); }

// The registry holds plain pointers, so a button must leave it before its memory goes.
Button::~Button() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Button*>& Button::All() { return Registry(); }

void Button::Bind(GameObject* target, const std::string& operation, MessageArg arg) {
    onClick.push_back({Ref<GameObject>(target), operation, std::move(arg)});
}

void Button::Click() {
    // Keyboard focus calls Click directly, without the hit test's check, so it is repeated here.
    if (!interactable) return;
    if (GameObject* o = gameObject()) ControlNames::AnnounceFocus(*o);
    // Copies: an operation may load a scene or destroy this button.
    auto bindings = onClick;
    auto calls = listeners;
    for (auto& b : bindings)
        if (b.target) b.target->SendMessage(b.operation, b.arg);
    for (auto& f : calls) f();
}

void Button::SetPressed(bool p) {
    if (p != pressed_) RenderState::MarkChanged();
    pressed_ = p;
}

Button* EventSystem::ButtonAt(Vector2 pt) {
    // Canvases of a higher sorting order draw over lower ones; within one, later buttons draw
    // over earlier ones.
    Button* best = nullptr;
    int bestOrder = 0;
    for (Button* b : Registry()) {
        if (!b->enabled() || !b->interactable || !b->gameObject()->activeInHierarchy()) continue;
        auto* rect = b->gameObject()->GetComponent<RectTransform>();
        if (!rect || !rect->Contains(pt)) continue;
        auto* canvas = b->gameObject()->GetComponentInParent<Canvas>();
        int order = canvas ? canvas->sortingOrder : 0;
        // On a tie the later-registered button wins: with orders 5, 0, 5 the third is returned.
        if (!best || order >= bestOrder) {
            best = b;
            bestOrder = order;
        }
    }
    return best;
}

void EventSystem::Process() {
    // Runs before the snapshot is read, since it can write a key press into it as a tap.
    FocusNavigator::Process();
    const InputSnapshot& in = Input::snapshot();
    if (in.buttonDown[0]) {
        if (Pressed()) Pressed()->SetPressed(false);
        Pressed() = ButtonAt(in.pointer);
        if (Pressed()) Pressed()->SetPressed(true);
    }
    if (in.buttonUp[0]) {
        // The shared reference is emptied before the click, whose operations may load a scene or
        // destroy the button.
        Ref<Button> pressed = Pressed();
        Pressed().Reset();
        if (pressed) {
            pressed->SetPressed(false);
            if (ButtonAt(in.pointer) == pressed.Get()) pressed->Click();
        }
    }
}

void EventSystem::Reset() {
    Pressed().Reset();
    FocusNavigator::Reset();
}

}  // namespace engine::ui
