/*
 * Lets scripts play the game through a gamepad that SDL simulates. Control names, or the keys the
 * autoplayer would press, become a Control; Press sets it on the one shared VirtualPad, runs
 * frames and lets go again. SDL turns each change into controller events, which Pump takes from
 * SDL's queue and SdlGamepad translates into the driver's input queue, so presses take the path of
 * a real pad. The pad is attached at the first press, and attaching must succeed before a control
 * is set.
 */
#include "app/automation/PadSteps.h"

#include <SDL.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/automation/Autoplay.h"
#include "app/automation/DriverContext.h"
#include "platform/sdl/SdlGamepad.h"

namespace app {

namespace {

// A control of the pad: a button, or an axis pushed all the way one way.
struct Control {
    // Set looks at this first; the axis and its value count only while the button is invalid.
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_INVALID;
    Sint16 value = 0;
};

// Button names are tried first, then axes. "righty-" gives the axis righty at -32768;
// "righttrigger" has no sign and goes to 32767. On false, c may already have been changed and
// should not be used.
bool ParseControl(const std::string& name, Control& c) {
    c.button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) return true;
    std::string axis = name;
    c.value = SDL_JOYSTICK_AXIS_MAX;
    if (!axis.empty() && (axis.back() == '+' || axis.back() == '-')) {
        if (axis.back() == '-') c.value = SDL_JOYSTICK_AXIS_MIN;
        // SDL knows the axis by its bare name, so the sign is cut off once it has chosen the
        // direction.
        axis.pop_back();
    }
    c.axis = SDL_GameControllerGetAxisFromString(axis.c_str());
    return c.axis != SDL_CONTROLLER_AXIS_INVALID;
}

class VirtualPad {
public:
    // Where a control lets go to: a trigger's raw travel starts at the bottom of the range, which
    // SDL gives the game as 0.
    static Sint16 Rest(SDL_GameControllerAxis axis) {
        return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT
                   ? SDL_JOYSTICK_AXIS_MIN
                   : 0;
    }

    bool Attach(engine::InputQueue& queue, std::string& error) {
        // Every press comes through here, so an open pad is simply kept. After a failure joystick_
        // is still null and the next press tries again.
        if (joystick_) return true;
        if (!gamepad_.Start("")) {
            error = std::string("no game controllers: ") + SDL_GetError();
            return false;
        }
        // The pad has SDL's full set of controller axes and buttons and no hats, so Set can pass
        // SDL's own button and axis constants as the indexes.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0 || !(joystick_ = SDL_JoystickOpen(index))) {
            error = std::string("cannot attach a virtual gamepad: ") + SDL_GetError();
            return false;
        }
        // The triggers at rest, and the game opens it as it is announced, before its first press.
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        Pump(queue);
        return true;
    }

    // Sets the control and hands the events SDL makes of it to the game.
    void Set(const Control& c, bool on, engine::InputQueue& queue) {
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) SDL_JoystickSetVirtualButton(joystick_, c.button, on ? 1 : 0);
        else SDL_JoystickSetVirtualAxis(joystick_, c.axis, on ? c.value : Rest(c.axis));
        // A virtual control only stores its new state; SDL makes events of it when it is next
        // pumped. Without this the next frame would run without the change.
        Pump(queue);
    }

    // Takes just the game controller events, from axis motion to sensor update, the pad's arrival
    // among them. Other events stay in SDL's queue.
    void Pump(engine::InputQueue& queue) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
            gamepad_.Translate(e, queue);
    }

private:
    platform::sdl::SdlGamepad gamepad_;
    SDL_Joystick* joystick_ = nullptr;
};

// Made on first use and kept until the program ends, so all steps share one pad and the game does
// not see a new one for each press.
VirtualPad& Pad() {
    static VirtualPad pad;
    return pad;
}

// Holds the control for the given frames, then runs one more with it released, so that the game
// sees the release and a following press of the same control counts as new. "pad a 10" therefore
// takes 11 frames.
bool Press(DriverContext& ctx, const Control& c, int frames, std::string& error) {
    if (!Pad().Attach(ctx.input(), error)) return false;
    Pad().Set(c, true, ctx.input());
    ctx.RunFrames(frames);
    Pad().Set(c, false, ctx.input());
    ctx.RunFrames(1);
    return true;
}

// The pad's control for each key the autoplayer presses.
Control ControlFor(engine::KeyCode k) {
    using engine::KeyCode;
    // Starts with neither button nor axis. A key not listed below leaves it so, and PressFor takes
    // that as having no control.
    Control c;
    switch (k) {
        case KeyCode::UpArrow: c.button = SDL_CONTROLLER_BUTTON_DPAD_UP; break;
        case KeyCode::DownArrow: c.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN; break;
        case KeyCode::LeftArrow: c.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT; break;
        case KeyCode::RightArrow: c.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT; break;
        case KeyCode::Return: c.button = SDL_CONTROLLER_BUTTON_A; break;
        case KeyCode::Escape: c.button = SDL_CONTROLLER_BUTTON_B; break;
        case KeyCode::H: c.button = SDL_CONTROLLER_BUTTON_Y; break;
        case KeyCode::R: c.button = SDL_CONTROLLER_BUTTON_X; break;
        case KeyCode::D: c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MAX}; break;
        case KeyCode::A: c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MIN}; break;
        // SDL's stick axes grow downwards, so up is the low end of the range and down the high
        // end.
        case KeyCode::W: c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MIN}; break;
        case KeyCode::S: c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MAX}; break;
        case KeyCode::Plus:
            c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX};
            break;
        case KeyCode::Minus:
            c = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX};
            break;
        default: break;
    }
    return c;
}

void PressFor(DriverContext& ctx, engine::KeyCode k, int frames) {
    // Stands for the case where Press is not reached; a failing Press replaces it with its own
    // reason.
    std::string error = "no control stands for that key";
    const Control c = ControlFor(k);
    if ((c.button == SDL_CONTROLLER_BUTTON_INVALID && c.axis == SDL_CONTROLLER_AXIS_INVALID) ||
        !Press(ctx, c, frames, error))
        ctx.out() << "pad: " << error << std::endl;
}

}  // namespace

// Call this before scripts are read, since a step's words are checked at that time.
void RegisterPadSteps() {
    ExtraStep step;
    step.usage = "pad NAME [FRAMES]";
    step.check = [](const std::vector<std::string>& args, std::string& error) {
        Control c;
        if (args.empty() || args.size() > 2 || !ParseControl(args[0], c)) {
            error = "expected a gamepad control such as a, b, x, y, dpup, start, leftx+, righty-, righttrigger";
            return false;
        }
        // Digits only, so signs and spaces are refused, and at most five of them, which keeps the
        // number well inside an int for atoi below: "100000" is turned down for its length.
        if (args.size() == 2 && (args[1].empty() || args[1].size() > 5 ||
                                 args[1].find_first_not_of("0123456789") != std::string::npos || args[1] == "0")) {
            error = "expected a number of frames from 1 to 99999, got '" + args[1] + "'";
            return false;
        }
        return true;
    };
    // Holds its own copy of check, since step is moved away below. Checking again here covers
    // words that did not come through the script reader, and means the ParseControl that follows
    // cannot fail.
    step.run = [check = step.check](DriverContext& ctx, const std::vector<std::string>& args, std::string& error) {
        if (!check(args, error)) return false;
        Control c;
        ParseControl(args[0], c);
        return Press(ctx, c, args.size() == 2 ? std::atoi(args[1].c_str()) : 1, error);
    };
    RegisterDriverStep("pad", std::move(step));

    // The autoplayer's presses and holds go to the pad instead of the keyboard; a press is a hold
    // of one frame.
    PlayerKeys keys;
    keys.press = [](DriverContext& ctx, engine::KeyCode k) { PressFor(ctx, k, 1); };
    keys.hold = [](DriverContext& ctx, engine::KeyCode k, int frames) { PressFor(ctx, k, frames); };
    RegisterKeyAutoplayStep("autoplay-pad", std::move(keys));
}

}  // namespace app
