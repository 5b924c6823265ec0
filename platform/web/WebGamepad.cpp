/*
 * Copies the browser's gamepad state into the game's input queue, one snapshot per Poll. Each pad
 * in the standard layout has its buttons, sticks and triggers passed to keys_ under its browser
 * index, which also goes into a fresh set. Comparing that set with seen_ shows which pads are new
 * and which have gone; it then becomes seen_, which connected() reads.
 */
#include "platform/web/WebGamepad.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "engine/Log.h"

namespace platform::web {

namespace {
using Button = engine::GamepadKeys::Button;
using Axis = engine::GamepadKeys::Axis;

// The standard layout's button numbers.
constexpr struct {
    int index;
    Button button;
} kButtons[] = {{0, Button::A},         {1, Button::B},         {2, Button::X},       {3, Button::Y},
                {8, Button::Back},      {9, Button::Start},     {12, Button::DpadUp}, {13, Button::DpadDown},
                {14, Button::DpadLeft}, {15, Button::DpadRight}};
constexpr int kLeftTrigger = 6, kRightTrigger = 7;
}  // namespace

void WebGamepad::Poll(engine::InputQueue& queue) {
    // Stays empty when sampling fails, so the pads in seen_ then count as gone and are forgotten
    // below.
    std::set<int> now;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent pad;
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
            if (std::strcmp(pad.mapping, "standard") != 0) {
                // The insert succeeds just the first time an index comes up, which keeps the
                // message from repeating at each poll.
                if (ignored_.insert(i).second)
                    engine::Log::Info(std::string("Gamepad not in the standard layout, not read: ") + pad.id);
                continue;
            }
            if (!seen_.count(i)) engine::Log::Info(std::string("Gamepad connected: ") + pad.id);
            now.insert(i);
            for (const auto& b : kButtons)
                if (b.index < pad.numButtons) keys_.SetButton(i, b.button, pad.digitalButton[b.index], queue);
            const Axis sticks[] = {Axis::LeftX, Axis::LeftY, Axis::RightX, Axis::RightY};
            for (int a = 0; a < 4 && a < pad.numAxes; ++a)
                keys_.SetAxis(i, sticks[a], static_cast<float>(pad.axis[a]), queue);
            // Testing the higher index covers both triggers: with 8 buttons both are read, with 7
            // neither.
            if (kRightTrigger < pad.numButtons) {
                keys_.SetAxis(i, Axis::TriggerLeft, static_cast<float>(pad.analogButton[kLeftTrigger]), queue);
                keys_.SetAxis(i, Axis::TriggerRight, static_cast<float>(pad.analogButton[kRightTrigger]), queue);
            }
        }
    }
    // A pad gone lets go of what it held.
    for (int i : seen_)
        if (!now.count(i)) {
            keys_.Forget(i, queue);
            engine::Log::Info("Gamepad disconnected");
        }
    // Must follow the loop above, which needs the previous poll's set.
    seen_ = std::move(now);
}

}  // namespace platform::web
