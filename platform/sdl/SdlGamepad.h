#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "engine/Input.h"

namespace platform::sdl {

// Game controllers through SDL's game-controller API, as the keys the game already knows: the
// D-pad and the left stick are the arrows, A is Return, B is Escape (back), X is R (reshuffle),
// Y is H (hint), the right stick holds D, A, W and S (turn), the right trigger is + and the left
// one - (zoom), Start is Return and Back is Escape. Controllers come and go while the game runs;
// SDL's own mapping database names their buttons, and a gamecontrollerdb.txt adds more.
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

    // A stick counts as pushed past this part of its travel, and as let go below the second.
    static constexpr Sint16 kPush = 16000;
    static constexpr Sint16 kLetGo = 8000;

private:
    // A key is held while any control standing for it is: the D-pad and the stick may overlap.
    void Set(long control, engine::KeyCode key, bool down, engine::InputQueue& queue);
    void Axis(SDL_JoystickID pad, int axis, Sint16 value, engine::InputQueue& queue);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<engine::KeyCode, std::set<long>> holders_;
};

}  // namespace platform::sdl
