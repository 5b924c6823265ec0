/*
 * Converts SDL's window, touch, mouse and key events into engine input, and tells the caller
 * through a WindowSignal what an event means for the window itself. Positions depend on the sizes
 * last given to SetSizes, so that must be called again after each resize. What is pressed is
 * remembered in fingers_, buttons_ and keys_, and a release is queued just when its press is on
 * record. ReleaseAll empties those records when the window goes away or loses the focus, so a
 * release that turns up later is dropped instead of being queued twice.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace platform::sdl {

using engine::KeyCode;
using engine::Vector2;

// Sizes are held at 1 or more because MousePixels divides by the window size, and a minimised
// window may report 0.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    drawableW_ = std::max(1, drawableWidth);
    drawableH_ = std::max(1, drawableHeight);
}

Vector2 SdlInput::MousePixels(int x, int y) const {
    // The centre of the window point the mouse is on, in drawable pixels, y up.
    float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // With an 800x600 window on a 1600x1200 drawable both scales are 2, so the mouse at (0, 0)
    // becomes (1, 1199), just inside the top-left corner.
    return Vector2((static_cast<float>(x) + 0.5f) * sx,
                   static_cast<float>(drawableH_) - (static_cast<float>(y) + 0.5f) * sy);
}

// Gives the small id of a finger, or -1 when it is unknown and `create` is false. Only a
// finger-down creates, so motion or lifting of a finger already let go by ReleaseAll is ignored.
int SdlInput::FingerId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id not in use, as phones number fingers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    // With ids 0 and 1 in use, lifting finger 0 frees its id; the next finger down gets 0 again
    // while the other keeps 1.
    fingers_[finger] = id;
    return id;
}

// Scancodes name a key's place on the keyboard rather than the letter printed on it, so bindings
// keep their position on other layouts. The ranges are mapped by offset, for example C is A + 2 on
// both sides, so KeyCode must keep its letters, digits 1 to 9 and F1 to F12 consecutive and in
// this order.
KeyCode SdlInput::KeyFor(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL numbers 0 after 9, so it falls outside the 1 to 9 range above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_EQUALS:
        case SDL_SCANCODE_KP_PLUS: return KeyCode::Plus;
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_KP_MINUS: return KeyCode::Minus;
        default: return KeyCode::None;
    }
}

namespace {
// SDL counts left, middle, right while the engine counts left, right, middle, so the numbers
// cannot simply be shifted by one. Side buttons give -1 and are ignored.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

WindowSignal SdlInput::Translate(const SDL_Event& e, engine::InputQueue& queue) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return WindowSignal::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events of the pair lead here; the second finds nothing held and queues nothing.
        case SDL_APP_DIDENTERBACKGROUND: ReleaseAll(queue); return WindowSignal::Background;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return WindowSignal::Foreground;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return WindowSignal::Resized;
                case SDL_WINDOWEVENT_EXPOSED: return WindowSignal::Exposed;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: ReleaseAll(queue); return WindowSignal::Background;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: return WindowSignal::Foreground;
                // Another window taking the focus leaves the game on the screen: not the
                // background. What was held is let go, as its releases go to that window.
                case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseAll(queue); return WindowSignal::None;
                default: return WindowSignal::None;
            }
        case SDL_FINGERDOWN: {
            int id = FingerId(e.tfinger.fingerId, true);
            // Finger positions are fractions of the window, so they scale straight to the drawable
            // and need no window size. The y axis is turned over: 0.25 from the top of a 1000
            // pixel high drawable becomes 750.
            queue.TouchDown(id, Vector2(e.tfinger.x * static_cast<float>(drawableW_),
                                        (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)));
            return WindowSignal::None;
        }
        case SDL_FINGERMOTION: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0)
                queue.TouchMove(id, Vector2(e.tfinger.x * static_cast<float>(drawableW_),
                                            (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)));
            return WindowSignal::None;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) {
                // The last position goes in before the release, so the touch ends where the finger
                // was lifted even if no motion event came first.
                queue.TouchMove(id, Vector2(e.tfinger.x * static_cast<float>(drawableW_),
                                            (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)));
                queue.TouchUp(id);
                // Frees the id for the next finger; it must come after TouchUp has used it.
                fingers_.erase(e.tfinger.fingerId);
            }
            return WindowSignal::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events SDL makes up from touches would press a second time.
            if (e.button.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            int b = EngineButton(e.button.button);
            if (b < 0) return WindowSignal::None;
            pointer_ = MousePixels(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                queue.PointerDown(pointer_, b);
                buttons_.insert(b);
            } else if (buttons_.erase(b)) {
                // erase returns 0 when the press was never queued or was already let go by
                // ReleaseAll, and then no release is sent.
                queue.PointerUp(pointer_, b);
            }
            return WindowSignal::None;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            pointer_ = MousePixels(e.motion.x, e.motion.y);
            queue.PointerMove(pointer_);
            return WindowSignal::None;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            // The fractional amount keeps the small steps of touchpads; the whole-step value
            // stands in when it is zero.
            float y = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // SDL marks the wheel as flipped when the system scrolls the natural way, and negating
            // gives the ordinary sign back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            if (y != 0.0f) queue.Wheel(y);
            return WindowSignal::None;
        }
        case SDL_KEYDOWN: {
            // Repeats from a held key are dropped, so holding it queues a single KeyDown.
            if (e.key.repeat) return WindowSignal::None;
            KeyCode k = KeyFor(e.key.keysym.scancode);
            if (k != KeyCode::None) {
                queue.KeyDown(k);
                keys_.insert(k);
            }
            return WindowSignal::None;
        }
        case SDL_KEYUP: {
            KeyCode k = KeyFor(e.key.keysym.scancode);
            // The record is by KeyCode, not by physical key: Return and keypad Enter share one
            // entry, so the first of the two to be released sends the KeyUp.
            if (k != KeyCode::None && keys_.erase(k)) queue.KeyUp(k);
            return WindowSignal::None;
        }
        default: return WindowSignal::None;
    }
}

// Buttons are let go at the last known pointer position, as no event supplies a new one. Clearing
// the records makes a second call queue nothing.
void SdlInput::ReleaseAll(engine::InputQueue& queue) {
    for (int b : buttons_) queue.PointerUp(pointer_, b);
    buttons_.clear();
    for (auto& [finger, id] : fingers_) queue.TouchUp(id);
    fingers_.clear();
    for (KeyCode k : keys_) queue.KeyUp(k);
    keys_.clear();
}

}  // namespace platform::sdl
