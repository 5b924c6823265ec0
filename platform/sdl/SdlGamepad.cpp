/*
 * Turns SDL's controller events into GamepadKeys calls, which put keys into the input queue. Start
 * brings up the controller subsystem, after which SDL announces controllers by events, and
 * Translate opens each one and keeps its handle in open_ under its instance id. Button and axis
 * events carry that same id, so keys_ can tell one controller's state from another's. Stop closes
 * the handles and may be called again without harm, as the destructor does.
 */
#include "platform/sdl/SdlGamepad.h"

#include <sys/stat.h>

#include "engine/Log.h"

namespace platform::sdl {

namespace {
using Button = engine::GamepadKeys::Button;
using Axis = engine::GamepadKeys::Axis;

// Buttons outside this list, such as the shoulder buttons, give false and leave `out` unset, so
// callers must test the result before reading it.
bool ButtonFor(Uint8 button, Button& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Button::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Button::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Button::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Button::DpadRight; return true;
        case SDL_CONTROLLER_BUTTON_A: out = Button::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = Button::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = Button::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = Button::Y; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Button::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = Button::Back; return true;
        default: return false;
    }
}

bool AxisFor(Uint8 axis, Axis& out) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = Axis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = Axis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = Axis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = Axis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = Axis::TriggerLeft; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = Axis::TriggerRight; return true;
        default: return false;
    }
}
}  // namespace

bool SdlGamepad::Start(const std::string& mappingsFile) {
    if (started_) return true;
    // A failure leaves started_ false, so a later Start tries again and Stop does not quit a
    // subsystem that never came up.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Info(std::string("No game controllers: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    struct stat st {};
    // A missing file is passed over without a message, while one that exists but cannot be read is
    // logged; either way the controllers SDL already knows still work.
    if (!mappingsFile.empty() && stat(mappingsFile.c_str(), &st) == 0) {
        const int added = SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
        if (added < 0) engine::Log::Error("Cannot read " + mappingsFile + ": " + SDL_GetError());
        else engine::Log::Info("Game controller mappings read from " + mappingsFile + ": " + std::to_string(added));
    }
    return true;
}

void SdlGamepad::Stop() {
    // Handles are closed while the subsystem is still up, as they belong to it.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool SdlGamepad::Translate(const SDL_Event& e, engine::InputQueue& queue) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, but in the removed, button and axis
            // events it is the instance id. That is why the id is looked up here before it becomes
            // the map's key.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return true;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (open_.count(id)) {
                // SDL counts opens of the same controller, so this close only undoes the second
                // open and the stored handle stays valid.
                SDL_GameControllerClose(c);  // a controller is announced once more at start
                return true;
            }
            open_[id] = c;
            const char* name = SDL_GameControllerName(c);
            engine::Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(e.cdevice.which);
            if (it == open_.end()) return true;
            keys_.Forget(e.cdevice.which, queue);
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            engine::Log::Info("Game controller disconnected");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Button b;
            // Buttons with no engine counterpart are still reported as handled, so the window does
            // not offer them to the mouse and keyboard code.
            if (ButtonFor(e.cbutton.button, b))
                keys_.SetButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN, queue);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Axis a;
            if (AxisFor(e.caxis.axis, a))
                keys_.SetAxis(e.caxis.which, a, static_cast<float>(e.caxis.value) / 32767.0f, queue);
            return true;
        }
        default: return false;
    }
}

void SdlGamepad::ReleaseAll(engine::InputQueue& queue) { keys_.ReleaseAll(queue); }

}  // namespace platform::sdl
