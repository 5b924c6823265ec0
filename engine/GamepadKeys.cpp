/*
 * Turns gamepad buttons and axes into key presses and releases on an InputQueue. Each control is
 * packed into one number, and holders_ keeps, per key, the set of controls now holding it. The
 * queue hears KeyDown when a key's set gains its first control and KeyUp when it loses its last.
 * Buttons go straight to Set, while axis values must first cross a threshold.
 */
#include "engine/GamepadKeys.h"

namespace engine {

namespace {
KeyCode KeyFor(GamepadKeys::Button b) {
    using B = GamepadKeys::Button;
    switch (b) {
        case B::DpadUp: return KeyCode::UpArrow;
        case B::DpadDown: return KeyCode::DownArrow;
        case B::DpadLeft: return KeyCode::LeftArrow;
        case B::DpadRight: return KeyCode::RightArrow;
        case B::A:
        case B::Start: return KeyCode::Return;
        case B::B:
        case B::Back: return KeyCode::Escape;
        case B::X: return KeyCode::R;
        case B::Y: return KeyCode::H;
    }
    return KeyCode::None;
}

// The keys of an axis's two ways: the first for negative travel.
std::pair<KeyCode, KeyCode> KeysFor(GamepadKeys::Axis a) {
    using A = GamepadKeys::Axis;
    switch (a) {
        case A::LeftX: return {KeyCode::LeftArrow, KeyCode::RightArrow};
        case A::LeftY: return {KeyCode::UpArrow, KeyCode::DownArrow};
        case A::RightX: return {KeyCode::A, KeyCode::D};
        case A::RightY: return {KeyCode::W, KeyCode::S};
        case A::TriggerLeft: return {KeyCode::None, KeyCode::Minus};
        case A::TriggerRight: return {KeyCode::None, KeyCode::Plus};
    }
    return {KeyCode::None, KeyCode::None};
}

// One number for each pad's control and way: the pad, the kind (button, axis down, axis up)
// and the index.
long Control(int pad, int kind, int index) { return (static_cast<long>(pad) << 16) | (kind << 8) | index; }
// Control puts the pad above bit 16, so pad 1, kind 2, index 3 is 65536 + 512 + 3 = 66051, and
// shifting back gives 1.
int PadOf(long control) { return static_cast<int>(control >> 16); }
}  // namespace

void GamepadKeys::Set(long control, KeyCode key, bool down, InputQueue& queue) {
    if (key == KeyCode::None) return;
    std::set<long>& holders = holders_[key];
    // Read before the set changes: with the D-pad and the stick both on one arrow, the second
    // press and the first release send nothing.
    const bool was = !holders.empty();
    if (down) holders.insert(control);
    else holders.erase(control);
    if (!was && !holders.empty()) queue.KeyDown(key);
    if (was && holders.empty()) queue.KeyUp(key);
}

void GamepadKeys::SetButton(int pad, Button button, bool down, InputQueue& queue) {
    Set(Control(pad, 0, static_cast<int>(button)), KeyFor(button), down, queue);
}

void GamepadKeys::SetAxis(int pad, Axis axis, float value, InputQueue& queue) {
    const auto [negative, positive] = KeysFor(axis);
    auto judge = [&](int kind, KeyCode key, float travel) {
        // A trigger has no negative way; returning here keeps holders_ from gaining an entry for
        // None.
        if (key == KeyCode::None) return;
        const long control = Control(pad, kind, static_cast<int>(axis));
        const bool held = holders_[key].count(control) != 0;
        if (!held && travel > kPush) Set(control, key, true, queue);
        else if (held && travel < kLetGo) Set(control, key, false, queue);
    };
    // At -0.6 the first call sees travel 0.6 and presses, the second sees -0.6 and lets go of the
    // opposite key.
    judge(1, negative, -value);
    judge(2, positive, value);
}

void GamepadKeys::Forget(int pad, InputQueue& queue) {
    for (auto& [key, holders] : holders_) {
        const bool was = !holders.empty();
        // Only the inner sets shrink; the map keeps its keys, so the loop over it stays valid.
        std::erase_if(holders, [pad](long control) { return PadOf(control) == pad; });
        if (was && holders.empty()) queue.KeyUp(key);
    }
}

void GamepadKeys::ReleaseAll(InputQueue& queue) {
    for (auto& [key, holders] : holders_) {
        if (!holders.empty()) queue.KeyUp(key);
        holders.clear();
    }
}

}  // namespace engine
