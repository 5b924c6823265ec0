#pragma once
#include <map>
#include <set>

#include "engine/Input.h"

namespace engine {

// A gamepad's controls, in the standard layout both SDL's game controllers and the browsers'
// Gamepad API give, as the keys the game already knows: the D-pad and the left stick are the
// arrows, A is Return, B is Escape (back), X is R (reshuffle), Y is H (hint), the right stick
// holds D, A, W and S (turn), the right trigger is + and the left one - (zoom), Start is
// Return and Back is Escape.
class GamepadKeys {
public:
    enum class Button { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };
    // Sticks from -1 to 1, y growing downwards; triggers from 0 (at rest) to 1.
    enum class Axis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

    // A stick or trigger presses once past kPush of its travel, and lets go only below kLetGo,
    // so one resting near the line does not press again and again.
    static constexpr float kPush = 0.49f;
    static constexpr float kLetGo = 0.245f;

    void SetButton(int pad, Button button, bool down, InputQueue& queue);
    void SetAxis(int pad, Axis axis, float value, InputQueue& queue);
    // The pad is gone: whatever it held is let go, as its releases will never come.
    void Forget(int pad, InputQueue& queue);
    void ReleaseAll(InputQueue& queue);

private:
    // A key is held while any control standing for it is: the D-pad and the stick may overlap.
    void Set(long control, KeyCode key, bool down, InputQueue& queue);
    std::map<KeyCode, std::set<long>> holders_;
};

}  // namespace engine
