#pragma once
#include <SDL.h>

#include <map>
#include <string>

#include "engine/GamepadKeys.h"
#include "engine/Input.h"

namespace platform::sdl {

// Game controllers through SDL's game-controller API, as the keys the game knows (GamepadKeys).
// Controllers come and go while the game runs; SDL's own mapping database names their buttons,
// and a gamecontrollerdb.txt adds more.
class SdlGamepad {
public:
    // Starts SDL's controller subsystem and reads the extra mappings from `mappingsFile` when
    // that file exists (empty: none). Controllers present now arrive as added events.
    bool Start(const std::string& mappingsFile);
    void Stop();
    ~SdlGamepad() { Stop(); }

    // Takes a controller event into the queue; false for any other event.
    bool Translate(const SDL_Event& event, engine::InputQueue& queue);
    // Lets go of every held key, as the window does when it loses the focus.
    void ReleaseAll(engine::InputQueue& queue);

private:
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    engine::GamepadKeys keys_;
};

}  // namespace platform::sdl
