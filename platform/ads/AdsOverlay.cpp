#include "platform/ads/AdsOverlay.h"

#include <algorithm>

#include "engine/Dispatcher.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

namespace platform::ads {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
// Taller and wider than any screen at the canvas's reference width, so a modal covers the
// screen in either orientation without being laid out again.
constexpr float kCoverUnits = 6000.0f;
}  // namespace

// The canvas fits the screen both ways (see Canvas()), so a card laid out for a portrait phone
// also fits a landscape window.
float Overlay::UnitsPerPixel() {
    // The larger ratio wins, so 1080 x 1920 units fit both ways. A 1080 x 1920 screen gives 1; a
    // 1920 x 1080 window gives max(0.56, 1.78) = 1.78, which makes it 1920 units high.
    return std::max(1080.0f / static_cast<float>(engine::Screen::width()),
                    1920.0f / static_cast<float>(engine::Screen::height()));
}

float Overlay::ScreenHeightUnits() { return static_cast<float>(engine::Screen::height()) * UnitsPerPixel(); }

GameObject* Overlay::Canvas() {
    // Built on first use, and again whenever the reference has become empty, so callers should ask
    // here each time and not hold on to the pointer.
    if (canvas_) return canvas_.Get();
    GameObject* root = GameObject::Create(kCanvasName);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->Fit();
    engine::DontDestroyOnLoad(root);
    canvas_ = root;
    return root;
}

GameObject* Overlay::Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Vector2 pivot) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(Vector3(pos, 0.0f));
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->size = size;
    rect->pivot = pivot;
    return o;
}

engine::ui::Image* Overlay::Panel(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                                  Vector4 color) {
    auto* image = Rect(parent, name, pos, size)->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

engine::ui::Text* Overlay::Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                                 Vector2 size, int fontSize, Vector4 color) {
    auto* label = Rect(parent, name, pos, size)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    return label;
}

engine::ui::Button* Overlay::AddButton(GameObject* parent, const std::string& name, const std::string& label,
                                       Vector2 pos, Vector2 size, Vector4 color, std::function<void()> onClick) {
    GameObject* o = Rect(parent, name, pos, size);
    o->AddComponent<engine::ui::Image>()->SetColor(color);
    auto* button = o->AddComponent<engine::ui::Button>();
    if (onClick) button->listeners.push_back(std::move(onClick));
    // The text scales with the button up to a limit: a height of 50 gives size 22 (22.5 cut down),
    // a height of 120 gives 44 and not 54.
    if (!label.empty()) Label(o, "Text", label, {0, 0}, size, static_cast<int>(std::min(size.y * 0.45f, 44.0f)));
    return button;
}

// The new panel goes to the back of `modals_`, which makes it the one that receives input. `id` is
// filled in before the pump starts, so callbacks that refer to the caller's variable find it set
// when they are run by the pump.
GameObject* Overlay::PushModal(const std::string& name, std::function<void()> onBack, int& id,
                               std::function<void()> onClose) {
    Prune();
    GameObject* root = Rect(Canvas(), name, {0, 0}, {kCoverUnits, kCoverUnits});
    id = nextId_++;
    modals_.push_back({id, engine::Ref<GameObject>(root), std::move(onBack), std::move(onClose)});
    StartPump();
    return root;
}

// Runs neither onBack nor onClose; it only takes the panel away. An unknown id removes nothing,
// but the held button is forgotten in either case, as it may belong to the removed panel.
void Overlay::RemoveModal(int id) {
    for (auto it = modals_.begin(); it != modals_.end(); ++it) {
        if (it->id != id) continue;
        if (it->root) engine::Destroy(it->root.Get());
        modals_.erase(it);
        break;
    }
    pressed_.Reset();
}

std::vector<std::string> Overlay::CloseAll() {
    std::vector<std::string> closed;
    Prune();
    // Bounded: an owner whose close leaves its panel up (or opens another) is removed outright.
    for (size_t guard = modals_.size() * 2 + 2; !modals_.empty() && guard > 0; --guard) {
        // Copied because the callback may change `modals_`. For three panels at the start there
        // are at most 3 * 2 + 2 = 8 rounds, and a panel opened by a callback uses up rounds too.
        Modal top = modals_.back();
        closed.push_back(top.root ? top.root->name() : std::string());
        auto close = top.onClose ? top.onClose : top.onBack;
        if (close) close();
        // The callback has often removed its own panel by now; the id tells, whatever else was
        // pushed in the meantime.
        if (IsShowing(top.id)) RemoveModal(top.id);
    }
    return closed;
}

bool Overlay::HasModal() {
    Prune();
    return !modals_.empty();
}

bool Overlay::IsShowing(int id) {
    Prune();
    return std::any_of(modals_.begin(), modals_.end(), [id](const Modal& m) { return m.id == id; });
}

std::vector<std::string> Overlay::ModalNames() {
    Prune();
    std::vector<std::string> names;
    // Prune() has just dropped entries with an empty root, so each one left can be dereferenced.
    for (auto& m : modals_) names.push_back(m.root->name());
    return names;
}

// Entries dropped here get no onBack or onClose call.
void Overlay::Prune() {
    // A world reset takes the panels without asking.
    modals_.erase(std::remove_if(modals_.begin(), modals_.end(), [](const Modal& m) { return !m.root; }),
                  modals_.end());
}

void Overlay::StartPump() {
    // A new token ends any earlier pump, including one a world reset left without its callback.
    pumpToken_ = std::make_shared<int>(0);
    // Weak references let a queued callback outlive the overlay without keeping it alive. The
    // overlay must be owned by a shared_ptr, or the lock fails and the pump never runs.
    std::weak_ptr<Overlay> weak = weak_from_this();
    std::weak_ptr<int> token = pumpToken_;
    struct Runner {
        std::weak_ptr<Overlay> overlay;
        std::weak_ptr<int> token;
        void operator()() const {
            auto self = overlay.lock();
            auto live = token.lock();
            if (!self || !live || live != self->pumpToken_) return;
            self->Pump();
            // If a click pushed another panel, StartPump() has already set a newer token; this
            // older runner is posted once more, finds that its token is not the current one and
            // stops, leaving a single pump.
            if (self->HasModal()) engine::Dispatcher::Post(*this);
            else self->pumpToken_.reset();
        }
    };
    engine::Dispatcher::Post(Runner{weak, token});
}

void Overlay::Pump() {
    Prune();
    if (modals_.empty()) return;
    const engine::InputSnapshot& in = engine::Input::snapshot();
    Modal top = modals_.back();
    // The panel's buttons take the focus keys, as its presses, before the scene sees them.
    engine::ui::FocusNavigator::ProcessWithin(top.root.Get());

    if (in.buttonDown[0]) {
        if (pressed_) pressed_->SetPressed(false);
        pressed_.Reset();
        // Children come after their parents: the last hit is the one drawn on top.
        for (auto* b : top.root->GetComponentsInChildren<engine::ui::Button>()) {
            auto* rect = b->gameObject()->GetComponent<engine::ui::RectTransform>();
            if (b->enabled() && b->interactable && rect && rect->Contains(in.pointer)) pressed_ = b;
        }
        if (pressed_) pressed_->SetPressed(true);
    }
    bool back = in.keysDown.count(engine::KeyCode::Escape) != 0;
    engine::Ref<engine::ui::Button> clicked;
    if (in.buttonUp[0] && pressed_) {
        pressed_->SetPressed(false);
        auto* rect = pressed_->gameObject()->GetComponent<engine::ui::RectTransform>();
        if (rect && rect->Contains(in.pointer)) clicked = pressed_;
        pressed_.Reset();
    }

    // The scene below gets a frame without presses, touches, wheel or keys.
    engine::InputSnapshot blank;
    blank.pointer = in.pointer;
    engine::Input::SetSnapshot(blank);

    if (clicked) clicked->Click();
    if (back && top.onBack) top.onBack();
}

}  // namespace platform::ads
