#include "platform/sdl/SdlGamepad.h"

#include <sys/stat.h>

#include "engine/Log.h"

namespace platform::sdl {

using engine::KeyCode;

namespace {
KeyCode KeyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::R;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::H;
        default: return KeyCode::None;
    }
}

// Each direction of an axis is a control of its own: the lower one for negative travel.
struct AxisKeys {
    KeyCode negative, positive;
};
AxisKeys KeysForAxis(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return {KeyCode::LeftArrow, KeyCode::RightArrow};
        case SDL_CONTROLLER_AXIS_LEFTY: return {KeyCode::UpArrow, KeyCode::DownArrow};  // SDL's y grows downwards
        case SDL_CONTROLLER_AXIS_RIGHTX: return {KeyCode::A, KeyCode::D};
        case SDL_CONTROLLER_AXIS_RIGHTY: return {KeyCode::W, KeyCode::S};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return {KeyCode::None, KeyCode::Minus};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return {KeyCode::None, KeyCode::Plus};
        default: return {KeyCode::None, KeyCode::None};
    }
}

long Control(SDL_JoystickID pad, int kind, int index) { return (static_cast<long>(pad) << 16) | (kind << 8) | index; }
}  // namespace

bool SdlGamepad::Start(const std::string& mappingsFile) {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Info(std::string("No game controllers: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    struct stat st {};
    if (!mappingsFile.empty() && stat(mappingsFile.c_str(), &st) == 0) {
        const int added = SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
        if (added < 0) engine::Log::Error("Cannot read " + mappingsFile + ": " + SDL_GetError());
        else engine::Log::Info("Game controller mappings read from " + mappingsFile + ": " + std::to_string(added));
    }
    return true;
}

void SdlGamepad::Stop() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    holders_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepad::Set(long control, KeyCode key, bool down, engine::InputQueue& queue) {
    if (key == KeyCode::None) return;
    std::set<long>& holders = holders_[key];
    const bool was = !holders.empty();
    if (down) holders.insert(control);
    else holders.erase(control);
    if (!was && !holders.empty()) queue.KeyDown(key);
    if (was && holders.empty()) queue.KeyUp(key);
}

void SdlGamepad::Axis(SDL_JoystickID pad, int axis, Sint16 value, engine::InputQueue& queue) {
    const AxisKeys keys = KeysForAxis(axis);
    const long negative = Control(pad, 1, axis), positive = Control(pad, 2, axis);
    // Pushed past kPush it presses; it lets go only below kLetGo, so a stick resting near the
    // line does not press again and again.
    auto judge = [&](long control, KeyCode key, int travel) {
        if (key == KeyCode::None) return;
        const bool held = holders_[key].count(control) != 0;
        if (!held && travel > kPush) Set(control, key, true, queue);
        else if (held && travel < kLetGo) Set(control, key, false, queue);
    };
    judge(negative, keys.negative, -static_cast<int>(value));
    judge(positive, keys.positive, value);
}

bool SdlGamepad::Translate(const SDL_Event& e, engine::InputQueue& queue) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return true;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (open_.count(id)) {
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
            // Whatever it held is let go: its releases will never come.
            for (auto& [key, holders] : holders_) {
                const bool was = !holders.empty();
                std::erase_if(holders, [&](long control) { return (control >> 16) == e.cdevice.which; });
                if (was && holders.empty()) queue.KeyUp(key);
            }
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            engine::Log::Info("Game controller disconnected");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Set(Control(e.cbutton.which, 0, e.cbutton.button), KeyForButton(e.cbutton.button),
                e.type == SDL_CONTROLLERBUTTONDOWN, queue);
            return true;
        case SDL_CONTROLLERAXISMOTION: Axis(e.caxis.which, e.caxis.axis, e.caxis.value, queue); return true;
        default: return false;
    }
}

void SdlGamepad::ReleaseAll(engine::InputQueue& queue) {
    for (auto& [key, holders] : holders_) {
        if (!holders.empty()) queue.KeyUp(key);
        holders.clear();
    }
}

}  // namespace platform::sdl
