#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ControlNames.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/RenderState.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// A button of the interface or a target in the scene.
struct Item {
    Button* button = nullptr;
    FocusTarget* target = nullptr;
    Vector4 rect{0.0f};
    bool defaultFocus() const { return button ? button->defaultFocus : target && target->defaultFocus; }
    Component* component() const { return button ? static_cast<Component*>(button) : target; }
    // The world stop's focus has neither.
};

struct State {
    Ref<Component> focused;
    bool onWorld = false;
    bool ringShown = false;
    // The player moved the focus since it last landed by itself.
    bool moved = false;
    long worldOfferedAt = -100;
    bool hasWorldFocus = false;
    Vector4 worldFocus{0.0f};
    // The frame a modal panel took the keys in: the scene's pass leaves that frame alone.
    long withinAt = -100;
    // A target's press is a tap: the release follows in the next frame.
    bool releasePending = false;
    Vector2 releaseAt{0.0f};
};
State& S() {
    static State s;
    return s;
}

Vector2 Middle(Vector4 r) { return Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f); }

bool OnScreen(Vector2 m) {
    return m.x >= 0 && m.y >= 0 && m.x <= static_cast<float>(Screen::width()) &&
           m.y <= static_cast<float>(Screen::height());
}

// Pressable now, on the screen, and not under another button. A button that does nothing (a
// shade that takes the presses around a card) is no choice to focus.
bool Reachable(Button* b, Vector4& rect) {
    if (!b->enabled() || !b->interactable || !b->gameObject()->activeInHierarchy()) return false;
    if (b->onClick.empty() && b->listeners.empty()) return false;
    auto* r = b->gameObject()->GetComponent<RectTransform>();
    if (!r) return false;
    rect = r->ScreenRect();
    return OnScreen(Middle(rect)) && EventSystem::ButtonAt(Middle(rect)) == b;
}

void SortReading(std::vector<Item>& items) {
    std::vector<Vector4> rects;
    for (const Item& i : items) rects.push_back(i.rect);
    std::vector<Item> sorted;
    for (size_t i : FocusNavigator::ReadingOrder(rects)) sorted.push_back(items[i]);
    items.swap(sorted);
}

// The buttons of the topmost canvas that has any, and the scene's targets not under a button.
std::vector<Item> SceneItems() {
    std::vector<Item> out;
    int top = std::numeric_limits<int>::min();
    for (Button* b : Button::All()) {
        Vector4 rect;
        if (!Reachable(b, rect)) continue;
        auto* canvas = b->gameObject()->GetComponentInParent<Canvas>();
        const int order = canvas ? canvas->sortingOrder : 0;
        if (order > top) {
            out.clear();
            top = order;
        }
        if (order == top) out.push_back({b, nullptr, rect});
    }
    for (FocusTarget* t : FocusTarget::All()) {
        Vector4 rect;
        if (t->ScreenRect(rect) && OnScreen(Middle(rect)) && !EventSystem::ButtonAt(Middle(rect)))
            out.push_back({nullptr, t, rect});
    }
    SortReading(out);
    return out;
}

std::vector<Item> ItemsUnder(GameObject* root) {
    std::vector<Item> out;
    for (Button* b : root->GetComponentsInChildren<Button>()) {
        Vector4 rect;
        if (Reachable(b, rect)) out.push_back({b, nullptr, rect});
    }
    SortReading(out);
    return out;
}

bool WorldOffered() { return Time::frameCount() - S().worldOfferedAt <= 1; }

void Focus(const Item* item) {
    State& s = S();
    Component* c = item ? item->component() : nullptr;
    if (s.focused.Get() != c || s.onWorld != (c == nullptr)) RenderState::MarkChanged();
    s.focused = c;
    s.onWorld = c == nullptr;
}

// A screen reader says the control the player's key moved the focus to.
void SayFocused() {
    if (Component* c = S().focused.Get())
        if (GameObject* o = c->gameObject()) ControlNames::AnnounceFocus(*o);
}

const Item* Find(const std::vector<Item>& items, const Component* c) {
    for (const Item& i : items)
        if (c && i.component() == c) return &i;
    return nullptr;
}

// Keeps the focus on something that can be pressed: the world stop when the scene offers one,
// else the item marked as the likely choice, else the first in reading order; until the player
// moves it, and for as long as what it rests on stays.
void Settle(const std::vector<Item>& items, bool worldStop) {
    State& s = S();
    const Item* likely = nullptr;
    for (const Item& i : items)
        if (i.defaultFocus()) {
            likely = &i;
            break;
        }
    // Until the player moves the focus, it goes to the likely choice (the world stop when
    // offered) once that comes into view: a page slides in after the first frames of its scene.
    if (Find(items, s.focused.Get()) && (s.moved || (!likely && !worldStop))) return;
    const bool wasMoved = s.moved;
    s.moved = false;
    if (worldStop && (s.onWorld || !s.focused || !wasMoved)) {
        Focus(nullptr);
        return;
    }
    const Item* pick = likely;
    if (!pick && !items.empty()) pick = &items.front();
    Focus(pick);
    // Nothing to focus is not the world stop: the focus goes to the first item that comes.
    if (!pick && !worldStop) s.onWorld = false;
}

void Press(const Item& item, InputSnapshot& in) {
    if (item.button) {
        Ref<Button> pressed = item.button;
        pressed->Click();
        return;
    }
    // The scene picks it (a target, or the world's focus) as it picks a tap on it.
    const Vector2 at = Middle(item.rect);
    in.buttonDown[0] = in.buttonHeld[0] = true;
    in.pointer = at;
    S().releasePending = true;
    S().releaseAt = at;
}

void Run(const std::vector<Item>& items, bool worldStop) {
    State& s = S();
    InputSnapshot in = Input::snapshot();
    if (in.buttonDown[0] && s.ringShown) {
        s.ringShown = false;
        RenderState::MarkChanged();
    }
    if (s.releasePending) {
        s.releasePending = false;
        in.buttonUp[0] = true;
        in.buttonHeld[0] = false;
        in.pointer = s.releaseAt;
        Input::SetSnapshot(in);
    }
    Settle(items, worldStop);

    auto down = [&](KeyCode k) { return in.keysDown.count(k) != 0; };
    const bool shift = in.keysHeld.count(KeyCode::LeftShift) || in.keysHeld.count(KeyCode::RightShift);
    std::set<KeyCode> taken;
    auto take = [&](KeyCode k) {
        taken.insert(k);
        if (!s.ringShown) RenderState::MarkChanged();
        s.ringShown = true;
    };

    if (down(KeyCode::Tab) && (!items.empty() || worldStop)) {
        // The cycle: the world stop (when offered), then the items in reading order.
        std::vector<const Item*> cycle;
        if (worldStop) cycle.push_back(nullptr);
        for (const Item& i : items) cycle.push_back(&i);
        const Item* now = s.onWorld ? nullptr : Find(items, s.focused.Get());
        auto at = std::find(cycle.begin(), cycle.end(), now);
        const long n = static_cast<long>(cycle.size());
        long i = at == cycle.end() ? 0 : (at - cycle.begin());
        i = ((i + (shift ? -1 : 1)) % n + n) % n;
        Focus(cycle[static_cast<size_t>(i)]);
        s.moved = true;
        SayFocused();
        take(KeyCode::Tab);
    }

    const Item* current = s.onWorld ? nullptr : Find(items, s.focused.Get());
    bool pressed = false;
    Item world;
    if (worldStop && s.onWorld && s.hasWorldFocus && (down(KeyCode::Return) || down(KeyCode::Space))) {
        world.rect = s.worldFocus;
        current = &world;
        take(KeyCode::Return);
        taken.insert(KeyCode::Space);
        pressed = true;
    } else if (current) {
        const std::pair<KeyCode, Vector2> arrows[] = {{KeyCode::UpArrow, {0, 1}},
                                                      {KeyCode::DownArrow, {0, -1}},
                                                      {KeyCode::LeftArrow, {-1, 0}},
                                                      {KeyCode::RightArrow, {1, 0}}};
        for (const auto& [key, dir] : arrows) {
            if (!down(key) || shift) continue;
            std::vector<Vector4> rects;
            for (const Item& i : items) rects.push_back(i.rect);
            const int next = FocusNavigator::Nearest(rects, current->rect, dir);
            if (next >= 0) current = &items[static_cast<size_t>(next)];
            Focus(current);
            s.moved = true;
            SayFocused();
            take(key);
        }
        if (down(KeyCode::Return) || down(KeyCode::Space)) {
            take(KeyCode::Return);
            taken.insert(KeyCode::Space);
            pressed = true;
        }
    }

    if (!taken.empty()) {
        for (KeyCode k : taken) in.keysDown.erase(k);
        Input::SetSnapshot(in);
    }
    // Last: a press may load a scene, which starts the next frame's input afresh.
    const Item* ring = s.ringShown ? current : nullptr;
    FocusRing::Place(ring ? &ring->rect : nullptr);
    if (pressed) {
        Press(*current, in);
        if (!current->button) Input::SetSnapshot(in);
    }
}
}  // namespace

void FocusNavigator::Process() {
    if (S().withinAt != Time::frameCount()) Run(SceneItems(), WorldOffered());
}

void FocusNavigator::ProcessWithin(GameObject* root) {
    if (!root) return;
    S().withinAt = Time::frameCount();
    Run(ItemsUnder(root), false);
}

Component* FocusNavigator::focused() { return S().onWorld ? nullptr : S().focused.Get(); }
bool FocusNavigator::ringShown() { return S().ringShown; }
void FocusNavigator::OfferWorldStop(const Vector4* focus) {
    State& s = S();
    s.worldOfferedAt = Time::frameCount();
    s.hasWorldFocus = focus != nullptr;
    if (focus) s.worldFocus = *focus;
    if (s.onWorld) FocusRing::Place(s.ringShown && focus ? focus : nullptr);
}

bool FocusNavigator::onWorldStop() { return S().onWorld && WorldOffered(); }

void FocusNavigator::ShowRing() {
    if (!S().ringShown) RenderState::MarkChanged();
    S().ringShown = true;
}

void FocusNavigator::Reset() {
    S() = State{};
    FocusRing::Place(nullptr);
}

int FocusNavigator::Nearest(const std::vector<Vector4>& rects, Vector4 from, Vector2 dir) {
    const Vector2 origin = Middle(from);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        const Vector2 d = Middle(rects[i]) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over a nearer button far off to the side.
        const float score = along + across * 2.0f;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<size_t> FocusNavigator::ReadingOrder(const std::vector<Vector4>& rects) {
    std::vector<size_t> order(rects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return Middle(rects[a]).y > Middle(rects[b]).y; });
    // A row: the buttons whose middles lie within half the first one's height below it.
    for (size_t start = 0; start < order.size();) {
        const Vector4 first = rects[order[start]];
        size_t end = start + 1;
        while (end < order.size() && Middle(first).y - Middle(rects[order[end]]).y <= first.w * 0.5f) ++end;
        std::stable_sort(order.begin() + static_cast<long>(start), order.begin() + static_cast<long>(end),
                         [&](size_t a, size_t b) { return Middle(rects[a]).x < Middle(rects[b]).x; });
        start = end;
    }
    return order;
}

}  // namespace engine::ui
