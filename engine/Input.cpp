/*
 * Gathers raw pointer, touch, wheel and key events into frames and answers queries about the
 * current one. Events reach InputQueue between frames, TakeFrame turns them into an InputSnapshot,
 * and Input's static getters read the snapshot last given to SetSnapshot. Presses and releases
 * last for one snapshot, while held buttons, held keys and unlifted fingers carry over to the
 * next. KeyFromName stands apart and looks spelled names up in a table built on first use.
 */
#include "engine/Input.h"

#include <algorithm>
#include <map>

namespace engine {

bool Input::cursorLocked = false;
bool Input::cursorVisible = true;

namespace {
const std::map<std::string, KeyCode>& KeyNames() {
    // Without spaces: KeyFromName takes them out of the name it is given.
    static const std::map<std::string, KeyCode> names = [] {
        std::map<std::string, KeyCode> m = {
            {"PageUp", KeyCode::PageUp},
            {"PageDown", KeyCode::PageDown},
            {"Escape", KeyCode::Escape},
            {"Back", KeyCode::Escape},
            {"Space", KeyCode::Space},
            {"Return", KeyCode::Return},
            {"Enter", KeyCode::Return},
            {"Backspace", KeyCode::Backspace},
            {"Tab", KeyCode::Tab},
            {"Up", KeyCode::UpArrow},
            {"Down", KeyCode::DownArrow},
            {"Left", KeyCode::LeftArrow},
            {"Right", KeyCode::RightArrow},
            {"LeftShift", KeyCode::LeftShift},
            {"RightShift", KeyCode::RightShift},
            {"LeftControl", KeyCode::LeftControl},
            {"RightControl", KeyCode::RightControl},
            {"Shift", KeyCode::LeftShift},
            {"LeftCtrl", KeyCode::LeftControl},
            {"RightCtrl", KeyCode::RightControl},
            {"KeypadEnter", KeyCode::Return},
            {"ACBack", KeyCode::Escape},
            {"=", KeyCode::Plus},
            {"+", KeyCode::Plus},
            {"Keypad+", KeyCode::Plus},
            {"-", KeyCode::Minus},
            {"Keypad-", KeyCode::Minus},
        };
        // These loops count on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12 without
        // gaps: for i = 2 the first maps "C" to KeyCode::A + 2, which is C.
        for (int i = 0; i < 26; ++i)
            m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i)
            m[std::string(1, static_cast<char>('0' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
        for (int i = 0; i < 12; ++i)
            m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
        return m;
    }();
    return names;
}
}  // namespace

KeyCode KeyFromName(const std::string& spelled) {
    // "Left Shift" may be written "LeftShift", as a script's words cannot hold a space.
    std::string name = spelled;
    // "Keypad +" becomes "Keypad+", as the table spells it. A name of one character is left alone.
    if (name.size() > 1) std::erase(name, ' ');
    auto& names = KeyNames();
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    // Only single characters are tried again in upper case, so "r" finds R but "escape" gives
    // None. The cast to unsigned char matters because toupper is undefined for other negative
    // values.
    if (name.size() == 1) {
        it = names.find(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))));
        if (it != names.end()) return it->second;
    }
    return KeyCode::None;
}

float Input::GetAxis(const std::string& name) {
    const auto& s = snapshot_;
    if (name == "Mouse X") return s.pointerDelta.x * kMotionScale;
    if (name == "Mouse Y") return s.pointerDelta.y * kMotionScale;
    if (name == "Mouse ScrollWheel") return s.wheel;
    auto held = [&](KeyCode k) { return s.keysHeld.count(k) != 0; };
    // Opposite keys cancel: D with LeftArrow gives 1 - 1 = 0, while D with RightArrow still gives
    // 1.
    if (name == "Horizontal")
        return (held(KeyCode::RightArrow) || held(KeyCode::D) ? 1.0f : 0.0f) -
               (held(KeyCode::LeftArrow) || held(KeyCode::A) ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (held(KeyCode::UpArrow) || held(KeyCode::W) ? 1.0f : 0.0f) -
               (held(KeyCode::DownArrow) || held(KeyCode::S) ? 1.0f : 0.0f);
    return 0.0f;
}

// The range check guards the three-element arrays; a button outside 0 to 2 reads as false.
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && snapshot_.buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && snapshot_.buttonUp[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && snapshot_.buttonHeld[b]; }
Vector3 Input::mousePosition() { return Vector3(snapshot_.pointer, 0.0f); }
int Input::touchCount() { return static_cast<int>(snapshot_.touches.size()); }
Touch Input::GetTouch(int index) {
    // The default Touch has finger 0 and phase Began, like a real one, so callers should check
    // touchCount first.
    if (index < 0 || index >= touchCount()) return Touch{};
    return snapshot_.touches[static_cast<size_t>(index)];
}
bool Input::GetKeyDown(KeyCode key) { return snapshot_.keysDown.count(key) != 0; }
bool Input::GetKey(KeyCode key) { return snapshot_.keysHeld.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return snapshot_.keysUp.count(key) != 0; }
bool Input::anyKeyDown() { return !snapshot_.keysDown.empty() || snapshot_.buttonDown[0]; }

void InputQueue::PrimaryPress(Vector2 p) {
    pointer_ = p;
    // A press counts as new only if the button was up, so a repeated press while held adds no
    // second buttonDown.
    if (!held_[0]) down_[0] = true;
    held_[0] = true;
}

void InputQueue::PrimaryRelease() {
    if (held_[0]) up_[0] = true;
    held_[0] = false;
}

void InputQueue::PointerDown(Vector2 p, int button) {
    if (button < 0 || button > 2) return;
    if (button == 0) {
        // As a finger, the mouse reaches PrimaryPress through TouchDown, and only if no other
        // finger is primary.
        if (mouseIsFinger_) {
            TouchDown(kMouseFingerId, p);
            return;
        }
        PrimaryPress(p);
        return;
    }
    pointer_ = p;
    if (!held_[button]) down_[button] = true;
    held_[button] = true;
}

void InputQueue::PointerMove(Vector2 p) {
    if (mouseIsFinger_) TouchMove(kMouseFingerId, p);
    // Set even when the mouse finger is not down, so the pointer also follows plain hovering.
    pointer_ = p;
}

void InputQueue::PointerUp(Vector2 p, int button) {
    if (button < 0 || button > 2) return;
    pointer_ = p;
    if (button == 0) {
        if (mouseIsFinger_) {
            // Moving first makes the lifted finger report the place of release; TouchUp takes no
            // position.
            TouchMove(kMouseFingerId, p);
            TouchUp(kMouseFingerId);
            return;
        }
        PrimaryRelease();
        return;
    }
    if (held_[button]) up_[button] = true;
    held_[button] = false;
}

void InputQueue::TouchDown(int id, Vector2 p) {
    // Ended fingers wait in the list until TakeFrame, so an id that comes down again before then
    // gets a new entry beside the old one.
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id && !f.ended; });
    if (it != fingers_.end()) {
        it->position = p;
        return;
    }
    fingers_.push_back({id, p, p, TouchPhase::Began});
    if (primaryFinger_ == kNoFinger) {
        primaryFinger_ = id;
        PrimaryPress(p);
    }
}

void InputQueue::TouchMove(int id, Vector2 p) {
    for (auto& f : fingers_)
        if (f.id == id && !f.ended) f.position = p;
    if (id == primaryFinger_) pointer_ = p;
}

void InputQueue::TouchUp(int id) {
    for (auto& f : fingers_)
        if (f.id == id && !f.ended) f.ended = true;
    if (id == primaryFinger_) {
        // A second finger still down is not promoted; the next new finger to touch becomes
        // primary.
        primaryFinger_ = kNoFinger;
        PrimaryRelease();
    }
}

void InputQueue::Wheel(float delta) { wheel_ += delta; }

void InputQueue::KeyDown(KeyCode key) {
    if (!keysHeld_.count(key)) keysDown_.insert(key);
    keysHeld_.insert(key);
}

void InputQueue::KeyUp(KeyCode key) {
    // erase returns how many keys it removed, so a release of a key that was not held is dropped.
    if (keysHeld_.erase(key)) keysUp_.insert(key);
}

InputSnapshot InputQueue::TakeFrame() {
    InputSnapshot s;
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastFramePosition;
        // Ended is tested first: a finger that lands and lifts between two frames is reported
        // once, as Ended.
        if (f.ended) t.phase = TouchPhase::Ended;
        else if (f.phase == TouchPhase::Began) t.phase = TouchPhase::Began;
        else t.phase = glm::length(t.deltaPosition) > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        s.touches.push_back(t);
        f.lastFramePosition = f.position;
        // Any phase but Began would do here, as the next frame works out Moved or Stationary from
        // the distance.
        f.phase = TouchPhase::Moved;
    }
    // Lifted fingers go only after the loop has reported them.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                   fingers_.end());
    for (int b = 0; b < 3; ++b) {
        s.buttonDown[b] = down_[b];
        s.buttonUp[b] = up_[b];
        // A click pressed and released between two frames still reads as held for one frame, along
        // with its down and up.
        s.buttonHeld[b] = held_[b] || down_[b];
        down_[b] = up_[b] = false;
    }
    s.pointer = pointer_;
    // Taken before lastFramePointer_ is overwritten: from x = 100 to 130 gives 30, which
    // GetAxis("Mouse X") scales to 3.
    s.pointerDelta = pointer_ - lastFramePointer_;
    lastFramePointer_ = pointer_;
    s.wheel = wheel_;
    wheel_ = 0.0f;
    s.keysDown = keysDown_;
    // Copied, not cleared: a key stays held until its KeyUp.
    s.keysHeld = keysHeld_;
    s.keysUp = keysUp_;
    keysDown_.clear();
    keysUp_.clear();
    return s;
}

// A lifted finger or unread wheel motion keeps this false until TakeFrame has consumed it.
bool InputQueue::idle() const {
    return fingers_.empty() && !held_[0] && !held_[1] && !held_[2] && keysHeld_.empty() && wheel_ == 0.0f;
}

}  // namespace engine
