#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    None,
    PageUp,
    PageDown,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Plus,   // = and + of the main keys and the keypad's +
    Minus,  // - of the main keys and the keypad
};

// SDL's key names ("Return", "Tab", "Right", "PageUp", "Left Shift", "Keypad +", "F11", "C"...),
// with or without their spaces, and a few more ("Back", the phone's back key, is Escape; "Enter",
// "Shift", "+"); None if unknown.
KeyCode KeyFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels from the bottom-left corner
    Vector2 deltaPosition{0.0f};  // pixels moved this frame
    TouchPhase phase = TouchPhase::Began;
};

// Everything the game reads of input in one frame.
struct InputSnapshot {
    std::vector<Touch> touches;  // fingers down (or lifted) this frame
    bool buttonDown[3] = {false, false, false};
    bool buttonUp[3] = {false, false, false};
    bool buttonHeld[3] = {false, false, false};
    Vector2 pointer{0.0f};       // pixels from the bottom-left corner
    Vector2 pointerDelta{0.0f};  // pixels moved this frame
    float wheel = 0.0f;          // positive away from the player
    std::set<KeyCode> keysDown;  // pressed this frame
    std::set<KeyCode> keysHeld;
    std::set<KeyCode> keysUp;
};

class Input {
public:
    // "Mouse X", "Mouse Y" (pointer motion in pixels this frame times 0.1), "Mouse ScrollWheel",
    // "Horizontal", "Vertical" (arrow keys and WASD, -1..1). Unknown names read 0.
    static float GetAxis(const std::string& name);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    static constexpr float kMotionScale = 0.1f;

    static const InputSnapshot& snapshot() { return snapshot_; }
    static void SetSnapshot(InputSnapshot s) { snapshot_ = std::move(s); }
    static void Reset() { snapshot_ = {}; }

    // Pointer lock, as rigs ask for it; the window applies it.
    static bool cursorLocked;
    static bool cursorVisible;

private:
    static inline InputSnapshot snapshot_{};
};

// Collects raw events between frames and turns them into one snapshot per frame. The window and
// the automation driver both feed it, so what the driver does reaches the game exactly as a
// player's input would. A touch's first finger also drives the primary button and the pointer,
// as picking expects. Mouse presses become touches only when asked: a desktop window does, so
// that a mouse drag turns the view as a finger does (the game turns the view from touches).
class InputQueue {
public:
    static constexpr int kMouseFingerId = -1;
    void SetMouseIsFinger(bool on) { mouseIsFinger_ = on; }

    void PointerDown(Vector2 position, int button = 0);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position, int button = 0);
    void TouchDown(int id, Vector2 position);
    void TouchMove(int id, Vector2 position);
    void TouchUp(int id);
    void Wheel(float delta);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // The snapshot for the frame about to run; clears the per-frame events.
    InputSnapshot TakeFrame();
    bool idle() const;
    Vector2 pointer() const { return pointer_; }

private:
    struct Finger {
        int id;
        Vector2 position;
        Vector2 lastFramePosition;
        TouchPhase phase;
        bool ended = false;
    };
    void PrimaryPress(Vector2 p);
    void PrimaryRelease();

    std::vector<Finger> fingers_;
    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    Vector2 pointer_{0.0f};
    Vector2 lastFramePointer_{0.0f};
    float wheel_ = 0.0f;
    std::set<KeyCode> keysDown_, keysHeld_, keysUp_;
    static constexpr int kNoFinger = -1000000;
    int primaryFinger_ = kNoFinger;
    bool mouseIsFinger_ = false;
};

}  // namespace engine
